// Normal gravity, the corrections of one gravity station and its free-air and Bouguer anomalies.
//
// Units: gravity and corrections in mGal, heights and radii in metres, density in g/cm3,
// latitude in decimal degrees. The stored precision of every quantity (float or double) and the
// order of the operations fix the printed results, so both follow the established program.
#pragma once

#include <array>
#include <cstdint>

namespace gravity {

// The fifteen correction fields T1 ... T15 of a station record, T1 at index 0.
using CorrectionFields = std::array<float, 15>;

// The quantity that becomes a station's output value: the answer Ifmt1 to the quantity menu.
using OutputQuantity = std::int32_t;
inline constexpr OutputQuantity BOUGUER_ANOMALY = 0;  // also every answer outside 0 to 4
inline constexpr OutputQuantity FREE_AIR_ANOMALY = 1;
inline constexpr OutputQuantity MEASURED_HEIGHT = 2;  // Hob, the station's height
inline constexpr OutputQuantity GROUND_HEIGHT = 3;
inline constexpr OutputQuantity BOUGUER_AND_TERRAIN = 4;  // BC + TC

struct StationCorrections {
    double R = 0.0;               // earth radius at the station
    double normal_gravity = 0.0;  // GRS80, replaces the record's own normal gravity
    float BC = 0.0f;              // Bouguer cap correction times the density
    float FAC = 0.0f;             // free-air correction
    float NEG = 0.0f;             // negative-height correction
    float NEG_FA = 0.0f;          // free-air term below height 0, free-air output only
    float TL = 0.0f;              // half the sum of T2-T6
    float TS = 0.0f;              // sum of T8-T11
    float CR = 0.0f;              // correction value T15, 0 when void
    float TC = 0.0f;              // terrain correction
    float ATM = 0.0f;             // atmospheric correction
    float FA = 0.0f;              // free-air anomaly
    float BA = 0.0f;              // Bouguer anomaly
    float value = 0.0f;           // the output value chosen by Ifmt1
    bool dropped = false;         // |FA| > 500 before CR is added: nothing is written
};

// Normal gravity of GRS80 by its series in powers of sin^2 of the latitude.
double normal_gravity_grs80(const double& lat);

// The F term of the spherical-cap Bouguer correction for cap radius d, height z and earth
// radius r.
double cap_term(const double& d, const double& z, const double& r);

// Bouguer correction of a spherical cap of radius 60 km for unit density; negative for every
// nonzero height. The caller multiplies by the density.
double bouguer_cap_correction(const float& h, const double& lat);

// Every correction of one station, both anomalies, the drop test and the output value.
StationCorrections reduce_station(float h, float ground_height, double g, double lat,
                                  const CorrectionFields& T, float ROU, std::int32_t IGRS,
                                  OutputQuantity Ifmt1);

}  // namespace gravity
