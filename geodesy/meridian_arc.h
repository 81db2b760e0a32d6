// Coefficients of the meridian arc expanded to the tenth power of the eccentricity, shared by the
// transverse Mercator and polyconic projections.
#pragma once

#include <cmath>

namespace geodesy {

struct MeridianArcCoefficients {
    double k0;
    double arc[5];  // K2/2, K4/4, K6/6, K8/8, K10/10
};

constexpr MeridianArcCoefficients meridian_arc_coefficients(double e2) {
    const double e4 = e2 * e2;
    const double e6 = e2 * e4;
    const double e8 = e4 * e4;
    const double e10 = e2 * e8;
    const double k0 = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 +
                      11025.0 / 16384.0 * e8 + 43659.0 / 65536.0 * e10;
    const double k2 = 3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 +
                      2205.0 / 2048.0 * e8 + 72765.0 / 65536.0 * e10;
    const double k4 =
        15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8 + 10395.0 / 16384.0 * e10;
    const double k6 = 35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8 + 31185.0 / 131072.0 * e10;
    const double k8 = 315.0 / 16384.0 * e8 + 3465.0 / 65536.0 * e10;
    const double k10 = 693.0 / 131072.0 * e10;
    return {k0, {k2 / 2.0, k4 / 4.0, k6 / 6.0, k8 / 8.0, k10 / 10.0}};
}

// The bracket of the arc from phi0 to phi: K0 (phi - phi0) - K2/2 dsin(2 phi) + K4/4 dsin(4 phi)
// - ... with dsin(k phi) = sin(k phi) - sin(k phi0), the sines of phi0 given.
inline double meridian_arc_bracket(const MeridianArcCoefficients& c, double phi, double phi0,
                                   const double (&sin_k_phi0)[5]) {
    return c.k0 * (phi - phi0) - c.arc[0] * (std::sin(2.0 * phi) - sin_k_phi0[0]) +
           c.arc[1] * (std::sin(4.0 * phi) - sin_k_phi0[1]) -
           c.arc[2] * (std::sin(6.0 * phi) - sin_k_phi0[2]) +
           c.arc[3] * (std::sin(8.0 * phi) - sin_k_phi0[3]) -
           c.arc[4] * (std::sin(10.0 * phi) - sin_k_phi0[4]);
}

inline void multiple_angle_sines(double phi0, double (&sin_k_phi0)[5]) {
    for (int k = 0; k < 5; ++k) sin_k_phi0[k] = std::sin(2.0 * (k + 1) * phi0);
}

}  // namespace geodesy
