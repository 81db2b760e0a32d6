// Prints how many conversions per second the geodetic routines reach on one core: forward
// projections per origin and per call, the inverse and the datum shift, over points spread
// within three degrees of the origin.
#include <chrono>
#include <cstdio>
#include <vector>

#include "geodesy/forward_projection.h"
#include "geodesy/offset_datum.h"
#include "geodesy/plane_to_geo.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sample points are centred on this origin, latitude 36 and longitude 139.8333333333333 (139
// 50'), and every origin-bound projection below is built on it.
constexpr geodesy::ProjectionOrigin ORIGIN{36.0, 139.8333333333333};
constexpr int POINTS = 1 << 16;
constexpr int ROUNDS = 16;

// Draws each point from a fixed seed, so every run measures the same 65,536 points; latitude takes
// one draw and longitude the next.
std::vector<geodesy::GeoPoint> sample_points() {
    std::vector<geodesy::GeoPoint> points(POINTS);
    unsigned state = 12345u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state over 2^24 give a fraction in [0, 1), scaled to [-3, 3)
        // degrees: state >> 8 equal to 2^23 gives 0.5 * 6 - 3 = 0, the origin itself.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 6.0 - 3.0;
    };
    for (auto& p : points) {
        p.lat = ORIGIN.lat0 + next();
        p.lon = ORIGIN.lon0 + next();
    }
    return points;
}

template <typename Step>
void measure(const char* name, Step step) {
    // Every result is added into sink and printed, so the calls' results are used; the rate is
    // 65,536 * 16 = 1,048,576 conversions over the elapsed seconds.
    double sink = 0.0;
    const auto start = Clock::now();
    for (int round = 0; round < ROUNDS; ++round) {
        for (int i = 0; i < POINTS; ++i) sink += step(i);
    }
    const std::chrono::duration<double> seconds = Clock::now() - start;
    const double rate = static_cast<double>(POINTS) * ROUNDS / seconds.count();
    std::printf("%-40s %12.0f per second (checksum %g)\n", name, rate, sink);
}

}  // namespace

int main() {
    using namespace geodesy;
    const std::vector<GeoPoint> points = sample_points();
    std::vector<PlanePoint> images(POINTS);

    // The plane images are computed here, before any timing, so the inverse below starts from the
    // projections of the same sample points.
    const OriginProjection tm(TM_POINT_FILE, ORIGIN, GEODETIC_SYSTEM_WGS84);
    for (int i = 0; i < POINTS; ++i)
        tm(points[i].lat, points[i].lon, images[i].north, images[i].east);

    measure("tm forward, per origin", [&](int i) {
        double north = 0, east = 0;
        tm(points[i].lat, points[i].lon, north, east);
        return north + east;
    });
    // Passes the origin on every call, for comparison with the projection built once for the
    // origin above.
    measure("tm forward, point-file call", [&](int i) {
        double north = 0, east = 0;
        geo_to_plane_tm(points[i].lat, points[i].lon, north, east, ORIGIN.lat0, ORIGIN.lon0,
                        GEODETIC_SYSTEM_WGS84);
        return north + east;
    });
    const OriginProjection poly(POLYCONIC_POINT_FILE, ORIGIN, GEODETIC_SYSTEM_WGS84);
    measure("polyconic forward, per origin", [&](int i) {
        double north = 0, east = 0;
        poly(points[i].lat, points[i].lon, north, east);
        return north + east;
    });
    measure("tm inverse (growing), per origin", [&](int i) {
        double lat = 0, lon = 0;
        plane_to_geo(tm, InverseTolerance::growing, images[i].north, images[i].east, lat, lon);
        return lat + lon;
    });
    measure("datum shift", [&](int i) {
        double lat = 0, lon = 0;
        shift_datum(points[i].lat, points[i].lon, lat, lon, OFFSET_TOKYO_TO_WGS84);
        return lat + lon;
    });
}
