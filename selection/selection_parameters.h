// The settings of a point selection run, as the parameter file gives them.
#pragma once

#include <cstdint>

#include "recordio/sequential_file.h"

namespace selection {

// A value that the parameter file leaves out (a null or a slash) stays at its start of zero.
struct SelectionParameters {
    float FACXY = 0.0f;  // factor of x and y
    float FACZ = 0.0f;   // factor of z
    float ZNULL = 0.0f;  // void z value, compared with z as read
    std::int32_t Icount = 0;
    std::int32_t ITOP = 0;
    std::int32_t IEND = 0;
    std::int32_t ISKIP = 0;
    std::int32_t IAREA = 0;
    float XST = 0.0f;
    float YST = 0.0f;
    float XEN = 0.0f;
    float YEN = 0.0f;
};

// Reads the five parameter lines: a heading, FACXY FACZ ZNULL, Icount ITOP IEND ISKIP, a second
// heading, IAREA XST YST XEN YEN.
SelectionParameters read_selection_parameters(recordio::SequentialFile& file);

// Writes the factor, count and area echoes to the console.
void echo_selection_parameters(const SelectionParameters& parameters);

}  // namespace selection
