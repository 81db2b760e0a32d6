// tarvek_poly: the gravity reduction, polyconic.
#include "geodesy/revision_set.h"
#include "gravity/gravity_reduction.h"

int main() {
    gravity::gravity_reduction_main(geodesy::TARVEK_POLY);
}
