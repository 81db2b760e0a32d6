// quorel_bessel: latitude and longitude to plane coordinates, transverse Mercator on Bessel 1841.
#include "converters/builds.h"
#include "converters/geo_to_plane_main.h"

int main() {
    converters::geo_to_plane_main(converters::QUOREL_BESSEL);
}
