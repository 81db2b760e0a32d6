// tarvek: the gravity reduction with the transverse Mercator projection (gravity revision).
#include "geodesy/forward_projection.h"
#include "gravity/gravity_reduction.h"

int main() {
    gravity::gravity_reduction_main(geodesy::TM_GRAVITY);
}
