// The station listing (console and "tarvek.txt") and the report that ends a run.
#pragma once

#include <cstdint>

#include "gravity/gravity_corrections.h"
#include "gravity/gravity_station.h"
#include "gravity/station_extremes.h"
#include "recordio/run_count.h"
#include "recordio/sequential_file.h"

namespace gravity {

// Where the listing stands on its page of 50 station lines.
struct ListingPage {
    std::int32_t line_counter = 0;
};

// One listed station: the page header first on a new page (listing file only), the station line
// on the console and in the listing, and a blank line after every tenth line of a page.
void list_station(recordio::SequentialFile& listing, ListingPage& page,
                  const GravityStation& station, const StationCorrections& corrections, float ROU);

// The end mark (listing only), the two extremes lines and the two count lines (console, then
// listing). A count beyond the 32-bit range shows as a full field of asterisks.
void write_report(recordio::SequentialFile& listing, const Extremes& packed,
                  const Extremes& projected, recordio::RunCount picked, recordio::RunCount total);

}  // namespace gravity
