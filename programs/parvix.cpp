// parvix: plane coordinates to latitude and longitude, transverse Mercator on WGS84.
#include "converters/builds.h"
#include "converters/plane_to_geo_main.h"

int main() {
    converters::plane_to_geo_main(converters::PARVIX);
}
