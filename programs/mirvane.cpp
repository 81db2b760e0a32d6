// mirvane: latitude and longitude to plane coordinates, polyconic.
#include "converters/builds.h"
#include "converters/geo_to_plane_main.h"

int main() {
    converters::geo_to_plane_main(converters::MIRVANE);
}
