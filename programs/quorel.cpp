// quorel: latitude and longitude to plane coordinates, transverse Mercator on WGS84.
#include "converters/builds.h"
#include "converters/geo_to_plane_main.h"

int main() {
    converters::geo_to_plane_main(converters::QUOREL);
}
