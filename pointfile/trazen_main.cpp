// trazen: the point-file conversion with the transverse Mercator projection.
#include "pointfile/point_file_conversion_main.h"

int main() {
    pointfile::point_file_conversion_main(
        {geodesy::TM_POINT_FILE,
         {geodesy::DegMinParse::plain, geodesy::CarryGuard::additive},
         geodesy::InverseTolerance::growing});
}
