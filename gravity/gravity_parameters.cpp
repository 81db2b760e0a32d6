/*
 * Reads the run's settings from the parameter file, echoes them, and asks on the console which
 * quantity to produce. read_gravity_parameters skips three header lines and reads two free-format
 * groups. echo_gravity_parameters writes those values back, and ask_output_quantity then fills
 * Ifmt1 from console input and names the chosen mode. The reduction calls them in that order, so
 * the echo always comes before the menu. All layouts are parsed once on first use.
 */
#include "gravity/gravity_parameters.h"

#include <array>
#include <span>
#include <string_view>

#include "recordio/console.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"

namespace gravity {

namespace {

using recordio::RecordLayout;

// The layouts of the parameter echoes and the quantity menu, parsed once.
struct DialogueLayouts {
    RecordLayout header{"(A8)"};
    RecordLayout parameter_echo{
        "(' ',' ROU = ',F6.2,/,' ',' ISLCT = ',I1,' (0:B  1:F  2:Hob)',/,' ',' IGRS = ',I1,"
        "' (0:N  1:RS)',5X,' LIST = ',I1)"};
    RecordLayout window_echo{"(' ',' ALAS,ALOW,ALAN,ALOE,FLAT,FLON ',/,' ',6F12.2,/)"};
    RecordLayout menu{
        "(' ','Input( 0, 1, 2, 3, 4 )=???   ,Format:',/,"
        "' ',10X,'0 : *** Bouguer Anomalies are given. ***',/,"
        "' ',10X,'1 : *** Free-Air Anomalies are given. ***',/,"
        "' ',10X,'2 : *** Measured Height are given. ***',/,"
        "' ',10X,'3 : *** Crust(Ground) Height are given. ***',/,"
        "' ',10X,'4 : *** Bouguer & Terrain correction are given. ***',/)"};
    RecordLayout answer_echo{"(' ','Ifmt1 =',I2,/)"};
    // The mode line of each answer from 0 to 4.
    std::array<RecordLayout, 5> mode_lines{
        RecordLayout("(' ','***** Bouguer Anomalies are given. *****')"),
        RecordLayout("(' ','***** Free-Air Anomalies are given. *****')"),
        RecordLayout("(' ','***** Measured Height are given. *****')"),
        RecordLayout("(' ','***** Crust(Ground) Height are given. *****')"),
        RecordLayout("(' ','***** Bouguer & Terrain correction are given. *****')"),
    };
};

const DialogueLayouts& layouts() {
    static const DialogueLayouts held;
    return held;
}

// An answer outside 0 to 4, for example 7, gives a null pointer. The caller then writes no mode
// line, and Ifmt1 keeps the 7 that was read.
const RecordLayout* mode_line_layout(OutputQuantity Ifmt1) {
    const auto& lines = layouts().mode_lines;
    if (Ifmt1 < 0 || Ifmt1 >= static_cast<OutputQuantity>(lines.size())) return nullptr;
    return &lines[static_cast<std::size_t>(Ifmt1)];
}

}  // namespace

void read_gravity_parameters(recordio::SequentialFile& file, GravityParameters& p) {
    // All three header lines are read into this one 8-character buffer, each overwriting the last,
    // and none of them is kept.
    std::array<char, 8> header{};
    for (int line = 0; line < 3; ++line) {
        recordio::read_layout(file, layouts().header, {std::span<char>(header)});
    }
    // The settings come as two groups, one record per read. A value the file leaves unset keeps
    // its start value of zero from GravityParameters.
    recordio::read_free_format(file, {p.ROU, p.ISLCT, p.IGRS, p.LIST});
    recordio::read_free_format(file, {p.ALAS, p.ALOW, p.ALAN, p.ALOE, p.FLAT, p.FLON});
}

void echo_gravity_parameters(recordio::SequentialFile& listing, const GravityParameters& p) {
    // The parameter echo goes to the console first and then to the listing; the window echo below
    // goes to the listing only.
    for (recordio::SequentialFile* to : {&recordio::console_output(), &listing}) {
        recordio::write_layout(*to, layouts().parameter_echo, {p.ROU, p.ISLCT, p.IGRS, p.LIST});
    }
    recordio::write_layout(listing, layouts().window_echo,
                           {p.ALAS, p.ALOW, p.ALAN, p.ALOE, p.FLAT, p.FLON});
}

void ask_output_quantity(recordio::SequentialFile& listing, GravityParameters& p) {
    recordio::SequentialFile& console = recordio::console_output();
    recordio::write_layout(console, layouts().menu);
    // The quantity is read from console input, not from the parameter file, so ISLCT from the file
    // plays no part in choosing it.
    recordio::read_free_format(recordio::console_input(), {p.Ifmt1});
    recordio::write_layout(console, layouts().answer_echo, {p.Ifmt1});
    // The mode line goes to both the console and the listing, but only for a valid answer.
    if (const RecordLayout* mode_line = mode_line_layout(p.Ifmt1)) {
        recordio::write_layout(console, *mode_line);
        recordio::write_layout(listing, *mode_line);
    }
}

}  // namespace gravity
