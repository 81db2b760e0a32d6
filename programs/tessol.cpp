// tessol: plane coordinates to latitude and longitude, polyconic.
#include "converters/builds.h"
#include "converters/plane_to_geo_main.h"

int main() {
    converters::plane_to_geo_main(converters::TESSOL);
}
