// trazen_poly: the point-file conversion, polyconic.
#include "geodesy/revision_set.h"
#include "pointfile/point_file_conversion_main.h"

int main() {
    pointfile::point_file_conversion_main(geodesy::TRAZEN_POLY);
}
