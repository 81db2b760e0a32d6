// tarvek: the gravity reduction, transverse Mercator.
#include "geodesy/revision_set.h"
#include "gravity/gravity_reduction.h"

int main() {
    gravity::gravity_reduction_main(geodesy::TARVEK);
}
