/*
 * Tests the gravity reduction helpers: GRS80 normal gravity, the cap_term expression, the
 * spherical-cap Bouguer correction and reduce_station. Station cases are run as a parameterised
 * suite. Each case names StationCorrections fields by pointer to member and compares them to four
 * decimals or exactly as float. Further tests cover how Ifmt1 picks the output value, that unused
 * terrain fields change nothing, and that absurd heights are dropped. All values are in mGal,
 * heights in metres.
 */
#include "gravity/gravity_corrections.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace gravity {
namespace {

// The equatorial value is checked exactly. -35 must give the same as 35, so the formula is
// symmetric in latitude.
TEST(NormalGravityGrs80, TabledLatitudes) {
    EXPECT_EQ(normal_gravity_grs80(0.0), 978032.67715);
    struct Row {
        double lat;
        double expected;
    };
    for (const Row& row : {Row{35.0, 979733.7447}, Row{45.0, 980619.9203}, Row{90.0, 983218.6368},
                           Row{-35.0, 979733.7447}}) {
        EXPECT_NEAR(normal_gravity_grs80(row.lat), row.expected, 0.5e-4) << row.lat;
    }
}

TEST(CapTerm, FormulaOnSmallNumbers) {
    // d^2 + 2r^2 + 2zr + sqrt(d^4 + 4 d^2 r (r + z) + 4 z^2 r^2)
    EXPECT_EQ(cap_term(3.0, 0.0, 2.0), 32.0);
    // With the arguments read as (d, z, r) = (3, 1, 2): 9 + 8 + 4 = 21, and 81 + 4·9·2·3 + 4·1·4 =
    // 313. Changing z to -1 gives 13 and 81 + 72 + 16.
    EXPECT_DOUBLE_EQ(cap_term(3.0, 1.0, 2.0), 21.0 + std::sqrt(313.0));
    EXPECT_DOUBLE_EQ(cap_term(3.0, -1.0, 2.0), 13.0 + std::sqrt(81.0 + 72.0 + 16.0));
}

// Zero height gives exactly zero. Positive and negative heights both give a negative correction,
// slightly smaller in size below sea level: -4.1696 at -100 against -4.2090 at +100.
TEST(BouguerCapCorrection, TabledHeightsAt35Degrees) {
    struct Row {
        float h;
        double expected;
    };
    const double lat = 35.0;
    EXPECT_EQ(bouguer_cap_correction(0.0f, lat), 0.0);
    for (const Row& row : {Row{100.0f, -4.2090}, Row{1000.0f, -41.7692}, Row{3000.0f, -123.1755},
                           Row{-100.0f, -4.1696}, Row{-1000.0f, -41.3874}}) {
        EXPECT_NEAR(bouguer_cap_correction(row.h, lat), row.expected, 0.5e-4) << row.h;
    }
}

// A station at 35 degrees with g 979780.0 and density 2.67 unless a case says otherwise.
struct StationCase {
    std::string name;
    float h = 100.0f;
    float ground_height = 0.0f;
    double g = 979780.0;
    // Indexed from 0, so T[14] is T15.
    CorrectionFields T{};
    float ROU = 2.67f;
    // With 1, the T15 correction CR is added into FA; with 0, CR is computed but not added.
    std::int32_t IGRS = 0;
    // Selects which quantity reduce_station returns in value.
    OutputQuantity Ifmt1 = 0;
    struct Expect {
        const char* what;
        // A pointer to a float member of StationCorrections, so one list can check any field.
        float StationCorrections::*field;
        double value;
    };
    std::vector<Expect> expected{};  // to the four decimals given, or exactly when marked so
    // Compared with EXPECT_EQ after the double is narrowed to float.
    std::vector<Expect> exact{};
    // Whether reduce_station is expected to reject the station.
    bool dropped = false;
};

// Sets T2–T6 to 1–5, T8–T11 to 0.5 and T15 to the argument; everything else is zero. A T15 of
// 99.99 is expected to give CR 0.
CorrectionFields terrain_fields(float T15) {
    CorrectionFields T{};
    T[1] = 1.0f;  // T2 ... T6
    T[2] = 2.0f;
    T[3] = 3.0f;
    T[4] = 4.0f;
    T[5] = 5.0f;
    T[7] = T[8] = T[9] = T[10] = 0.5f;  // T8 ... T11
    T[14] = T15;
    return T;
}

using SC = StationCorrections;

std::vector<StationCase> station_cases() {
    std::vector<StationCase> cases;
    {
        // FA = g − normal gravity + FAC + ATM = 46.2553 + 30.8593 + 0.8604 = 77.9749. BA = FA + BC
        // + TC = 66.7370, and value equals BA because Ifmt1 is 0.
        StationCase c{.name = "h100"};
        c.expected = {{"FAC", &SC::FAC, 30.8593}, {"ATM", &SC::ATM, 0.8604},
                      {"BC", &SC::BC, -11.2379},  {"TC", &SC::TC, 0.0},
                      {"NEG", &SC::NEG, 0.0},     {"FA", &SC::FA, 77.9749},
                      {"BA", &SC::BA, 66.7370},   {"value", &SC::value, 66.7370}};
        // Single-precision results worked out independently, bit for bit.
        c.exact = {{"FAC", &SC::FAC, 30.85927391052246},
                   {"ATM", &SC::ATM, 0.8603500127792358},
                   {"BC", &SC::BC, -11.237905502319336},
                   {"FA", &SC::FA, 77.97492218017578},
                   {"BA", &SC::BA, 66.73701477050781}};
        cases.push_back(c);
    }
    {
        // TC 23.305 enters BA: 77.9749 − 11.2379 + 23.305 = 90.0420. FA is unchanged because CR is
        // 0.
        StationCase c{.name = "terrain_void_correction", .T = terrain_fields(99.99f), .IGRS = 1};
        c.expected = {{"TL", &SC::TL, 7.5}, {"TS", &SC::TS, 2.0},     {"TC", &SC::TC, 23.305},
                      {"CR", &SC::CR, 0.0}, {"FA", &SC::FA, 77.9749}, {"BA", &SC::BA, 90.0420}};
        c.exact = {{"TC", &SC::TC, 23.30500030517578}, {"BA", &SC::BA, 90.0420150756836}};
        cases.push_back(c);
    }
    {
        // CR 1.25 is added to both anomalies: 79.2249 and 91.2920.
        StationCase c{.name = "terrain_T15", .T = terrain_fields(1.25f), .IGRS = 1};
        c.expected = {{"CR", &SC::CR, 1.25}, {"FA", &SC::FA, 79.2249}, {"BA", &SC::BA, 91.2920}};
        cases.push_back(c);
    }
    {
        // Same CR of 1.25, but with IGRS 0 neither anomaly moves.
        StationCase c{.name = "T15_without_IGRS", .T = terrain_fields(1.25f), .IGRS = 0};
        c.expected = {{"CR", &SC::CR, 1.25}, {"FA", &SC::FA, 77.9749}, {"BA", &SC::BA, 90.0420}};
        cases.push_back(c);
    }
    {
        // Below sea level NEG joins BA: 31.6999 − 5.5687 + 11.1948 = 37.3260. NEG_FA stays 0 for a
        // Bouguer output.
        StationCase c{.name = "h_minus50_bouguer", .h = -50.0f};
        c.expected = {{"FAC", &SC::FAC, -15.4302},   {"NEG", &SC::NEG, 11.1948},
                      {"BC", &SC::BC, -5.5687},      {"NEG_FA", &SC::NEG_FA, 0.0},
                      {"FA", &SC::FA, 31.6999},      {"BA", &SC::BA, 37.3260},
                      {"value", &SC::value, 37.3260}};
        c.exact = {{"NEG", &SC::NEG, 11.194784164428711}, {"BA", &SC::BA, 37.326026916503906}};
        cases.push_back(c);
    }
    {
        // With a free-air output, NEG_FA is folded into FA: 31.6999 + 4.3186 = 36.0185.
        StationCase c{.name = "h_minus50_free_air", .h = -50.0f, .Ifmt1 = 1};
        c.expected = {{"NEG_FA", &SC::NEG_FA, 4.3186},
                      {"FA", &SC::FA, 36.0185},
                      {"value", &SC::value, 36.0185}};
        c.exact = {{"FA", &SC::FA, 36.018497467041016}};
        cases.push_back(c);
    }
    {
        // At zero height the height terms are exactly zero and only the atmospheric term remains.
        StationCase c{.name = "h0", .h = 0.0f};
        c.exact = {{"BC", &SC::BC, 0.0},
                   {"FAC", &SC::FAC, 0.0},
                   {"NEG", &SC::NEG, 0.0},
                   {"ATM", &SC::ATM, 0.8700000047683716}};
        cases.push_back(c);
    }
    {
        // Zero density zeroes BC and NEG, but the terrain term still applies, with a negative
        // factor.
        StationCase c{.name = "ROU0", .h = -50.0f, .T = terrain_fields(99.99f), .ROU = 0.0f};
        c.exact = {{"BC", &SC::BC, 0.0},
                   {"NEG", &SC::NEG, 0.0},
                   {"TS", &SC::TS, 2.0},
                   // -1.03 held in single precision, times TS 2.0, stored single.
                   {"TC", &SC::TC, -2.059999942779541}};
        cases.push_back(c);
    }
    // With h 0 the free-air anomaly is g - normal gravity + 0.87.
    const double base = normal_gravity_grs80(35.0) - 0.8700000047683716;
    {
        // With h 0, g = base + X gives FA = X exactly, so these cases sit just around the ±500
        // limit.
        CorrectionFields T{};
        T[14] = -10.0f;
        // FA 500.5 is dropped although CR −10 would have brought it to 490.5. The limit is tested
        // on FA before CR is added, and FA is reported without CR.
        StationCase c{
            .name = "FA_500.5_dropped_before_CR", .h = 0.0f, .g = base + 500.5, .T = T, .IGRS = 1};
        c.dropped = true;
        c.expected = {{"FA", &SC::FA, 500.5}};
        cases.push_back(c);
    }
    {
        // The limit works the same way on the negative side.
        StationCase c{.name = "FA_minus_500.5_dropped", .h = 0.0f, .g = base - 500.5};
        c.dropped = true;
        cases.push_back(c);
    }
    {
        CorrectionFields T{};
        T[14] = 10.0f;
        // 499.9 passes the limit, and adding CR 10 afterwards takes FA to 509.9 without being
        // tested again.
        StationCase c{.name = "FA_499.9_passes_CR_above_500",
                      .h = 0.0f,
                      .g = base + 499.9,
                      .T = T,
                      .IGRS = 1,
                      .Ifmt1 = 1};
        c.expected = {{"FA", &SC::FA, 509.9}, {"value", &SC::value, 509.9}};
        cases.push_back(c);
    }
    {
        // The limit is inclusive: exactly 500 passes.
        StationCase c{.name = "FA_exactly_500_passes", .h = 0.0f, .g = base + 500.0};
        c.exact = {{"FA", &SC::FA, 500.0}};
        cases.push_back(c);
    }
    return cases;
}

class ReduceStation : public ::testing::TestWithParam<StationCase> {};

// Every case also checks normal gravity at 35 degrees, which all cases share.
TEST_P(ReduceStation, KnownStation) {
    const StationCase& c = GetParam();
    const StationCorrections r =
        reduce_station(c.h, c.ground_height, c.g, 35.0, c.T, c.ROU, c.IGRS, c.Ifmt1);
    EXPECT_EQ(r.dropped, c.dropped);
    EXPECT_NEAR(r.normal_gravity, 979733.7447, 0.5e-4);
    for (const auto& e : c.expected) EXPECT_NEAR(r.*e.field, e.value, 0.5e-4) << e.what;
    // The narrowing to float means the listed doubles must be exactly representable in single
    // precision.
    for (const auto& e : c.exact) EXPECT_EQ(r.*e.field, static_cast<float>(e.value)) << e.what;
}

// gtest parameter names may hold only letters, digits and underscores, so "FA_500.5_dropped"
// becomes "FA_500_5_dropped".
INSTANTIATE_TEST_SUITE_P(KnownStations, ReduceStation, ::testing::ValuesIn(station_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// Ifmt1 0 gives BA, 1 gives FA, 2 the height, 3 the ground height, and 4 BC + TC summed in double
// and stored as float.
TEST(ReduceStationOutput, ValueFollowsIfmt1) {
    const CorrectionFields T = terrain_fields(1.25f);
    const auto run = [&](OutputQuantity q) {
        return reduce_station(-50.0f, 123.5f, 979780.0, 35.0, T, 2.67f, 1, q);
    };
    const StationCorrections bouguer = run(0);
    EXPECT_EQ(bouguer.value, bouguer.BA);
    EXPECT_EQ(run(1).value, run(1).FA);
    EXPECT_EQ(run(2).value, -50.0f);
    EXPECT_EQ(run(3).value, 123.5f);
    const StationCorrections terrain = run(4);
    EXPECT_EQ(terrain.value, static_cast<float>(static_cast<double>(terrain.BC) + terrain.TC));
    // Any other code falls back to the Bouguer output, with the same BA as code 0 and NEG_FA left
    // at 0.
    for (OutputQuantity other : {7, -1, 5, 100}) {
        const StationCorrections r = run(other);
        EXPECT_EQ(r.value, r.BA) << other;
        EXPECT_EQ(r.BA, bouguer.BA) << other;
        EXPECT_EQ(r.NEG_FA, 0.0f) << other;
    }
}

// Indexes 0, 6, 11, 12 and 13 are changed to noise, and the results must not change.
TEST(ReduceStationOutput, UnusedFieldsChangeNothing) {
    const CorrectionFields T = terrain_fields(1.25f);
    CorrectionFields noisy = T;
    for (std::size_t unused : {0u, 6u, 11u, 12u, 13u}) noisy[unused] = 123.456f;  // T1 T7 T12-14
    const auto a = reduce_station(250.0f, 1.0f, 979810.5, 36.2, T, 2.3f, 1, 0);
    const auto b = reduce_station(250.0f, 1.0f, 979810.5, 36.2, noisy, 2.3f, 1, 0);
    EXPECT_EQ(a.FA, b.FA);
    EXPECT_EQ(a.BA, b.BA);
    EXPECT_EQ(a.TC, b.TC);
    EXPECT_EQ(a.value, b.value);
}

// With a free-air output, every height of 1e18 and above in size, up to the float limit, must end
// dropped.
TEST(ReduceStationOutput, AbsurdHeightsEndInTheFreeAirLimit) {
    const float largest = std::numeric_limits<float>::max();
    for (float h : {-largest, -1e30f, -1e25f, -1e20f, -1e18f, 1e18f, 1e30f, largest}) {
        const auto r = reduce_station(h, 0.0f, 979780.0, 35.0, CorrectionFields{}, 2.67f, 1, 1);
        EXPECT_TRUE(r.dropped) << h;
    }
}

}  // namespace
}  // namespace gravity
