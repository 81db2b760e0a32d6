// The 249-column gravity station record on any text: stations, the end, or the error of a bad
// field; never anything else.
#include <cmath>

#include "fuzz_support.h"
#include "gravity/gravity_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using recordio::IoError;
    recordio::SequentialFile& file =
        fuzz::file_holding(fuzz::as_text(data, size), recordio::DEFAULT_RECORD_LENGTH);
    gravity::GravityStation station;
    try {
        while (gravity::read_station(file, station)) {
            fuzz::check(std::isfinite(station.LAT) && std::isfinite(station.LON) &&
                            std::isfinite(station.h) && std::isfinite(station.g),
                        "a station read holds finite numbers");
        }
    } catch (const fuzz::RunError& error) {
        fuzz::check(fuzz::is_one_of(error, {IoError::bad_character, IoError::integer_overflow,
                                            IoError::real_overflow}),
                    "a station record fails only on a bad field");
    }
    return 0;
}
