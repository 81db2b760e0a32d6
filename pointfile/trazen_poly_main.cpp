// trazen_poly: the point-file conversion with the polyconic projection.
#include "pointfile/point_file_conversion_main.h"

int main() {
    pointfile::point_file_conversion_main(
        {geodesy::POLYCONIC_POINT_FILE,
         {geodesy::DegMinParse::plain, geodesy::CarryGuard::additive},
         geodesy::InverseTolerance::growing});
}
