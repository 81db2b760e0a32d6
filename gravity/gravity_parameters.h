// The run's settings: "input/tarvek.par" after its three header lines, and the console answer.
#pragma once

#include <cstdint>

#include "gravity/gravity_corrections.h"
#include "gravity/gravity_station.h"
#include "recordio/sequential_file.h"

namespace gravity {

// A value that the parameter file or the answer leaves unset (a slash, an empty place between
// commas) keeps its start value, zero.
struct GravityParameters {
    float ROU = 0.0f;        // density, g/cm3
    std::int32_t ISLCT = 0;  // echoed only; the answer Ifmt1 takes its place
    std::int32_t IGRS = 0;   // 1: the record's correction value is added to the free-air anomaly
    std::int32_t LIST = 0;   // 1: every picked station is listed
    // The window stays packed: stations are compared with it in their packed form.
    DegMin ALAS = 0.0;  // southern latitude limit
    DegMin ALOW = 0.0;  // western longitude limit
    DegMin ALAN = 0.0;  // northern latitude limit
    DegMin ALOE = 0.0;  // eastern longitude limit
    DegMin FLAT = 0.0;  // projection origin
    DegMin FLON = 0.0;
    OutputQuantity Ifmt1 = 0;
    double origin_lat = 0.0;  // FLAT and FLON in decimal degrees
    double origin_lon = 0.0;
};

// Reads the three header lines and the two free-format groups ROU, ISLCT, IGRS, LIST and
// ALAS ... FLON. Anything the file lacks ends the run with its error line.
void read_gravity_parameters(recordio::SequentialFile& file, GravityParameters& parameters);

// The parameter echo (console, then listing) and the window echo (listing only).
void echo_gravity_parameters(recordio::SequentialFile& listing,
                             const GravityParameters& parameters);

// Shows the quantity menu, reads the answer into Ifmt1 and echoes it; then the mode line
// (console, then listing) for an answer from 0 to 4.
void ask_output_quantity(recordio::SequentialFile& listing, GravityParameters& parameters);

}  // namespace gravity
