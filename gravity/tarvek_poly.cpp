// tarvek_poly: the gravity reduction with the polyconic projection (six-argument revision).
#include "geodesy/forward_projection.h"
#include "gravity/gravity_reduction.h"

int main() {
    gravity::gravity_reduction_main(geodesy::POLYCONIC_SIX_ARGUMENT);
}
