// What every fuzz target shares: run errors taken as exceptions instead of ending the process,
// and a scratch file that holds each input for the readers, which read only named files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "recordio/run_error.h"
#include "recordio/sequential_file.h"

namespace fuzz {

// A run error that a reader reported: every target's run errors throw it instead of ending the
// process (set up in LLVMFuzzerInitialize, which fuzz_support defines for all targets).
struct RunError {
    recordio::IoError number;
};

// The readers may end with these errors only; any other is a fault.
bool is_one_of(const RunError& error, std::initializer_list<recordio::IoError> allowed);

// The input as the content of a file opened once through recordio per record length, read from
// its start.
recordio::SequentialFile& file_holding(std::string_view bytes, int record_length);

// The path of that file, for readers that open files themselves.
const std::string& scratch_path();

// Ends the process with a report when a promise is broken: libFuzzer keeps the input.
[[noreturn]] void broken(const char* promise);
inline void check(bool kept, const char* promise) {
    if (!kept) broken(promise);
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
