/*
 * Reads the settings of a selection run from a parameter file and echoes them to the console. The
 * reads follow the file's line order: a heading, three factors, four count settings, a second
 * heading, then the area mode and rectangle. The two heading lines are read and discarded only to
 * move past them. The echo writes the same values back through fixed layouts.
 */
#include "selection/selection_parameters.h"

#include <array>
#include <span>

#include "recordio/console.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"

namespace selection {

namespace {

// Reads one line through an A4 layout into a local buffer that is then dropped, so the heading
// text never reaches the settings.
void read_heading(recordio::SequentialFile& file) {
    static const recordio::RecordLayout heading_layout("(A4)");
    std::array<char, 4> heading{};
    recordio::read_layout(file, heading_layout, {std::span<char>(heading)});
}

}  // namespace

// The order of these calls must match the line order of the file; swapping two reads would put
// values into the wrong fields.
SelectionParameters read_selection_parameters(recordio::SequentialFile& file) {
    SelectionParameters p;
    read_heading(file);
    recordio::read_free_format(file, {p.FACXY, p.FACZ, p.ZNULL});
    recordio::read_free_format(file, {p.Icount, p.ITOP, p.IEND, p.ISKIP});
    read_heading(file);
    recordio::read_free_format(file, {p.IAREA, p.XST, p.YST, p.XEN, p.YEN});
    return p;
}

void echo_selection_parameters(const SelectionParameters& p) {
    static const recordio::RecordLayout factor_echo(
        "(' ',' FACTER OF COORDINATE = ',E9.2,/,' ',' FACTER OF Z-VALUE    = ',E9.2)");
    static const recordio::RecordLayout count_echo(
        "(' ',' Icount =',I2,2X,'(0;ALL / 1;PICK)',/,"
        "' ',5X,'top of data :',I8,5X,'end of data :',I8,/,' ',5X,'Skip number :',I3)");
    static const recordio::RecordLayout area_echo(
        "(' ',' IAREA =',I2,2X,'(0;ALL / 1;PICK / 2;REMOVE)',/,"
        "' ',5X,'XST =',F12.2,5X,'XEN =',F12.2,/,' ',5X,'YST =',F12.2,5X,'YEN =',F12.2,/)");
    auto& console = recordio::console_output();
    recordio::write_layout(console, factor_echo, {p.FACXY, p.FACZ});
    recordio::write_layout(console, count_echo, {p.Icount, p.ITOP, p.IEND, p.ISKIP});
    // The order XST, XEN, YST, YEN differs from the read order because the layout puts XST beside
    // XEN on one line and YST beside YEN on the next.
    recordio::write_layout(console, area_echo, {p.IAREA, p.XST, p.XEN, p.YST, p.YEN});
}

}  // namespace selection
