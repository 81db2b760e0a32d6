#include "geodesy/offset_datum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geodesy {
namespace {

struct ShiftCase {
    OffsetSetting mode;
    double lat, lon;
    double shifted_lat, shifted_lon;  // NaN: not given
    double tolerance;                 // half a unit of the last given decimal
};

TEST(ShiftDatum, KnownPoints) {
    const ShiftCase cases[] = {
        {1, 35.6, 139.7, 35.6032398727, 139.6967862771, 0.5e-10},
        {2, 35.6, 139.7, 35.5967596581, 139.7032138852, 0.5e-10},
        {1, 0.0, 0.0, 0.0061551873, 0.0045581473, 0.5e-10},
        // Across the 180th meridian: the shifted longitude lies in (-180, 180].
        {2, 0.0, 180.0, NAN, -179.9954424, 0.5e-7},
    };
    for (const ShiftCase& c : cases) {
        double lat = 0, lon = 0;
        shift_datum(c.lat, c.lon, lat, lon, c.mode);
        EXPECT_NEAR(lon, c.shifted_lon, c.tolerance) << c.mode << " " << c.lat << " " << c.lon;
        if (!std::isnan(c.shifted_lat)) {
            EXPECT_NEAR(lat, c.shifted_lat, c.tolerance) << c.mode << " " << c.lat;
        }
    }
}

TEST(ShiftDatum, EveryModeButTwoShiftsTokyoToWgs84) {
    double lat1 = 0, lon1 = 0;
    shift_datum(35.6, 139.7, lat1, lon1, OFFSET_TOKYO_TO_WGS84);
    for (OffsetSetting mode : {0, 3, -1}) {
        double lat = 0, lon = 0;
        shift_datum(35.6, 139.7, lat, lon, mode);
        EXPECT_EQ(lat, lat1);
        EXPECT_EQ(lon, lon1);
    }
}

// The height dropped on each way keeps the start from coming back exactly: by about 2e-8 degree
// at Tokyo, and well under 1e-7 degree over the area of the Tokyo datum.
TEST(ShiftDatum, ThereAndBackReturnsTheStart) {
    const struct {
        double lat, lon, bound;
    } cases[] = {{35.6, 139.7, 2e-8},  {24.3, 123.9, 1e-7}, {33.6, 130.4, 1e-7},
                 {43.1, 141.35, 1e-7}, {45.5, 148.0, 1e-7}, {26.2, 127.7, 1e-7}};
    for (const auto& c : cases) {
        double wgs_lat = 0, wgs_lon = 0, back_lat = 0, back_lon = 0;
        shift_datum(c.lat, c.lon, wgs_lat, wgs_lon, 1);
        shift_datum(wgs_lat, wgs_lon, back_lat, back_lon, 2);
        EXPECT_NEAR(back_lat, c.lat, c.bound) << c.lat << " " << c.lon;
        EXPECT_NEAR(back_lon, c.lon, c.bound) << c.lat << " " << c.lon;
    }
}

TEST(ShiftDatum, PolesStayFinite) {
    for (double lat : {90.0, -90.0}) {
        for (OffsetSetting mode : {1, 2}) {
            double shifted_lat = 0, shifted_lon = 0;
            shift_datum(lat, 0.0, shifted_lat, shifted_lon, mode);
            EXPECT_TRUE(std::isfinite(shifted_lat));
            EXPECT_TRUE(std::isfinite(shifted_lon));
            EXPECT_NEAR(std::fabs(shifted_lat), 90.0, 0.01);
        }
    }
}

}  // namespace
}  // namespace geodesy
