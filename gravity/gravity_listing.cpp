/*
 * Writes the station listing and the report that closes a run, using record layouts that are
 * parsed once on first use and then shared. list_station depends on a ListingPage counter that the
 * caller keeps across calls. When the counter is zero it writes the page header, and the counter
 * goes back to zero after fifty lines so that the next call starts a new page. write_report writes
 * the end mark, one extremes line for packed positions, one for projected positions, and then the
 * two counts.
 */
#include "gravity/gravity_listing.h"

#include <string_view>

#include "recordio/record_layout.h"
#include "recordio/show_and_log.h"

namespace gravity {

namespace {

using recordio::RecordLayout;
using recordio::SequentialFile;

constexpr std::int32_t LINES_PER_PAGE = 50;
constexpr std::int32_t LINES_PER_GROUP = 10;

// The layouts of the listing and the report, parsed once.
struct ListingLayouts {
    // The header's one numeric field, F5.2, takes the density ROU, so each page shows the run's
    // density.
    RecordLayout page_header{
        "('1',/,4X,'NO.',3X,'LAT.',5X,'LONG.',6X,'HEIGHT',8X,'ABS-G',6X,'NOR-G',6X,'TC',6X,"
        "'F-A',5X,'B-A',8X,'AREA',/,' ',62X,'(  DENSITY = ',F5.2,'   )',/)"};
    RecordLayout station_line{"(' ',I6,F10.4,F11.4,F8.3,1X,A3,2F11.2,3F8.2,3X,4A4,1X,I4,2I2)"};
    RecordLayout blank_line{"(' ')"};
    RecordLayout end_mark{"('1')"};
    RecordLayout extremes{"(' ',4F12.2)"};
    RecordLayout counts{
        "(' ','PICKED DATA NUMBER     = ',I8,/,' ','QUANTITY OF TOTAL DATA = ',I8)"};
};

const ListingLayouts& layouts() {
    // This is a function-local static, so the layouts are built on the first call and reused for
    // every later listing line.
    static const ListingLayouts held;
    return held;
}

std::string_view text(const auto& chars) {
    return {chars.data(), chars.size()};
}

}  // namespace

void list_station(SequentialFile& listing, ListingPage& page, const GravityStation& s,
                  const StationCorrections& c, float ROU) {
    if (page.line_counter == 0) recordio::write_layout(listing, layouts().page_header, {ROU});
    recordio::show_and_log(listing, layouts().station_line,
                           {s.number, s.LAT, s.LON, s.h, text(s.code), s.g, c.normal_gravity, c.TC,
                            c.FA, c.BA, text(s.AREA[1]), text(s.AREA[2]), text(s.AREA[3]),
                            text(s.AREA[4]), s.listed[0], s.listed[1], s.listed[2]});
    ++page.line_counter;
    if (page.line_counter % LINES_PER_GROUP == 0 && page.line_counter < LINES_PER_PAGE) {
        recordio::show_and_log(listing, layouts().blank_line);
    }
    if (page.line_counter >= LINES_PER_PAGE) page.line_counter = 0;
}

void write_report(SequentialFile& listing, const Extremes& packed, const Extremes& projected,
                  recordio::RunCount picked, recordio::RunCount total) {
    recordio::write_layout(listing, layouts().end_mark);
    // The packed extremes line comes first, then the projected one. In geographic output the
    // projected extremes are never updated, so they keep the unset value 9999.0.
    for (const Extremes* e : {&packed, &projected}) {
        recordio::show_and_log(listing, layouts().extremes,
                               {e->min_first, e->min_second, e->max_first, e->max_second});
    }
    recordio::show_and_log(listing, layouts().counts,
                           {recordio::shown_count(picked), recordio::shown_count(total)});
}

}  // namespace gravity
