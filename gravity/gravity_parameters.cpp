#include "gravity/gravity_parameters.h"

#include <array>
#include <span>
#include <string_view>

#include "recordio/free_format.h"
#include "recordio/record_layout.h"

namespace gravity {

namespace {

using recordio::RecordLayout;

const RecordLayout& header_layout() {
    static const RecordLayout layout("(A8)");
    return layout;
}

const RecordLayout& parameter_echo_layout() {
    static const RecordLayout layout(
        "(' ',' ROU = ',F6.2,/,' ',' ISLCT = ',I1,' (0:B  1:F  2:Hob)',/,' ',' IGRS = ',I1,"
        "' (0:N  1:RS)',5X,' LIST = ',I1)");
    return layout;
}

const RecordLayout& window_echo_layout() {
    static const RecordLayout layout("(' ',' ALAS,ALOW,ALAN,ALOE,FLAT,FLON ',/,' ',6F12.2,/)");
    return layout;
}

const RecordLayout& menu_layout() {
    static const RecordLayout layout(
        "(' ','Input( 0, 1, 2, 3, 4 )=???   ,Format:',/,"
        "' ',10X,'0 : *** Bouguer Anomalies are given. ***',/,"
        "' ',10X,'1 : *** Free-Air Anomalies are given. ***',/,"
        "' ',10X,'2 : *** Measured Height are given. ***',/,"
        "' ',10X,'3 : *** Crust(Ground) Height are given. ***',/,"
        "' ',10X,'4 : *** Bouguer & Terrain correction are given. ***',/)");
    return layout;
}

const RecordLayout& answer_echo_layout() {
    static const RecordLayout layout("(' ','Ifmt1 =',I2,/)");
    return layout;
}

// The mode line of each answer from 0 to 4.
const RecordLayout* mode_line_layout(OutputQuantity Ifmt1) {
    static const std::array<RecordLayout, 5> layouts{
        RecordLayout("(' ','***** Bouguer Anomalies are given. *****')"),
        RecordLayout("(' ','***** Free-Air Anomalies are given. *****')"),
        RecordLayout("(' ','***** Measured Height are given. *****')"),
        RecordLayout("(' ','***** Crust(Ground) Height are given. *****')"),
        RecordLayout("(' ','***** Bouguer & Terrain correction are given. *****')"),
    };
    if (Ifmt1 < 0 || Ifmt1 >= static_cast<OutputQuantity>(layouts.size())) return nullptr;
    return &layouts[static_cast<std::size_t>(Ifmt1)];
}

}  // namespace

void read_gravity_parameters(recordio::SequentialFile& file, GravityParameters& p) {
    std::array<char, 8> header{};
    for (int line = 0; line < 3; ++line) {
        recordio::read_layout(file, header_layout(), {std::span<char>(header)});
    }
    recordio::read_free_format(file, {p.ROU, p.ISLCT, p.IGRS, p.LIST});
    recordio::read_free_format(file, {p.ALAS, p.ALOW, p.ALAN, p.ALOE, p.FLAT, p.FLON});
}

void echo_gravity_parameters(recordio::SequentialFile& listing, const GravityParameters& p) {
    for (recordio::SequentialFile* to : {&recordio::console_output(), &listing}) {
        recordio::write_layout(*to, parameter_echo_layout(), {p.ROU, p.ISLCT, p.IGRS, p.LIST});
    }
    recordio::write_layout(listing, window_echo_layout(),
                           {p.ALAS, p.ALOW, p.ALAN, p.ALOE, p.FLAT, p.FLON});
}

void ask_output_quantity(recordio::SequentialFile& listing, GravityParameters& p) {
    recordio::SequentialFile& console = recordio::console_output();
    recordio::write_layout(console, menu_layout());
    recordio::read_free_format(recordio::console_input(), {p.Ifmt1});
    recordio::write_layout(console, answer_echo_layout(), {p.Ifmt1});
    if (const RecordLayout* mode_line = mode_line_layout(p.Ifmt1)) {
        recordio::write_layout(console, *mode_line);
        recordio::write_layout(listing, *mode_line);
    }
}

}  // namespace gravity
