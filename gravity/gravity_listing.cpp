#include "gravity/gravity_listing.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "recordio/record_layout.h"

namespace gravity {

namespace {

using recordio::RecordLayout;
using recordio::SequentialFile;

constexpr std::int32_t LINES_PER_PAGE = 50;
constexpr std::int32_t LINES_PER_GROUP = 10;

const RecordLayout& page_header_layout() {
    static const RecordLayout layout(
        "('1',/,4X,'NO.',3X,'LAT.',5X,'LONG.',6X,'HEIGHT',8X,'ABS-G',6X,'NOR-G',6X,'TC',6X,"
        "'F-A',5X,'B-A',8X,'AREA',/,' ',62X,'(  DENSITY = ',F5.2,'   )',/)");
    return layout;
}

const RecordLayout& station_line_layout() {
    static const RecordLayout layout(
        "(' ',I6,F10.4,F11.4,F8.3,1X,A3,2F11.2,3F8.2,3X,4A4,1X,I4,2I2)");
    return layout;
}

const RecordLayout& blank_line_layout() {
    static const RecordLayout layout("(' ')");
    return layout;
}

const RecordLayout& end_mark_layout() {
    static const RecordLayout layout("('1')");
    return layout;
}

const RecordLayout& extremes_layout() {
    static const RecordLayout layout("(' ',4F12.2)");
    return layout;
}

const RecordLayout& counts_layout() {
    static const RecordLayout layout(
        "(' ','PICKED DATA NUMBER     = ',I8,/,' ','QUANTITY OF TOTAL DATA = ',I8)");
    return layout;
}

// The console first, then the listing file.
template <typename Write>
void on_both(SequentialFile& listing, Write write) {
    write(recordio::console_output());
    write(listing);
}

std::string_view text(const auto& chars) {
    return {chars.data(), chars.size()};
}

// Counts past the 32-bit range still overflow the eight-column field, as asterisks.
std::int32_t shown_count(std::int64_t count) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void list_station(SequentialFile& listing, ListingPage& page, const GravityStation& s,
                  const StationCorrections& c, float ROU) {
    if (page.line_counter == 0) recordio::write_layout(listing, page_header_layout(), {ROU});
    on_both(listing, [&](SequentialFile& to) {
        recordio::write_layout(to, station_line_layout(),
                               {s.number, s.LAT, s.LON, s.h, text(s.code), s.g, c.normal_gravity,
                                c.TC, c.FA, c.BA, text(s.AREA[1]), text(s.AREA[2]), text(s.AREA[3]),
                                text(s.AREA[4]), s.listed[0], s.listed[1], s.listed[2]});
    });
    ++page.line_counter;
    if (page.line_counter % LINES_PER_GROUP == 0 && page.line_counter < LINES_PER_PAGE) {
        on_both(listing,
                [](SequentialFile& to) { recordio::write_layout(to, blank_line_layout()); });
    }
    if (page.line_counter >= LINES_PER_PAGE) page.line_counter = 0;
}

void write_report(SequentialFile& listing, const Extremes& packed, const Extremes& projected,
                  std::int64_t picked, std::int64_t total) {
    recordio::write_layout(listing, end_mark_layout());
    on_both(listing, [&](SequentialFile& to) {
        for (const Extremes* e : {&packed, &projected}) {
            recordio::write_layout(to, extremes_layout(),
                                   {e->min_first, e->min_second, e->max_first, e->max_second});
        }
    });
    on_both(listing, [&](SequentialFile& to) {
        recordio::write_layout(to, counts_layout(), {shown_count(picked), shown_count(total)});
    });
}

}  // namespace gravity
