/*
 * Drives one point selection run. It opens the parameter file and both point files, shows the
 * title, reads and echoes the parameters, and checks the bounds and skip step. When the check lets
 * it go on, it rewinds both point files, asks on the console for the output format, runs the
 * record loop, cuts the output behind what was written, rewinds again and shows the totals and
 * coordinate extremes. Either way it ends with the closing pause and end_run.
 */
#include "selection/point_selection_main.h"

#include <cstdint>

#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"
#include "recordio/sequential_file.h"
#include "selection/record_loop.h"
#include "selection/selection_parameters.h"

namespace selection {

namespace {

// Record length of both point files, against the default 1024 that the parameter file keeps.
constexpr int point_record_length = 37;

// Whether the set-up goes on to the menu; a stop goes straight to the closing pause and leaves
// both point files as they were.
enum class SetUpCheck : std::uint8_t { go_on, stop };

// Writes its messages on the console and tells the caller whether to go on; a YST above YEN or an
// ISKIP of zero stops the set-up after its message.
SetUpCheck check_bounds_and_step(const SelectionParameters& p) {
    static const recordio::RecordLayout x_message("(' ',' XST MUST BE LESS THAN XEN.')");
    static const recordio::RecordLayout y_message("(' ',' YST MUST BE LESS THAN YEN.')");
    // Every ordinal is divided by the skip step, so 0 cannot be used.
    static const recordio::RecordLayout skip_message("(' ',' ISKIP MUST NOT BE 0.')");
    auto& console = recordio::console_output();
    if (p.XST > p.XEN) recordio::write_layout(console, x_message);
    if (p.YST > p.YEN) {
        recordio::write_layout(console, y_message);
        return SetUpCheck::stop;
    }
    if (p.ISKIP == 0) {
        recordio::write_layout(console, skip_message);
        return SetUpCheck::stop;
    }
    return SetUpCheck::go_on;
}

// Shows the menu, reads one free-format integer from the console and echoes it. The caller maps
// the answer through output_layout_code, which gives no code for answers outside 0 to 2.
std::int32_t ask_output_format() {
    static const recordio::RecordLayout menu(
        "(' ','Input( 0, 1 or 2 )=???   ,Data Format:',/,' ',30X,'0 : 2F10.1,F10.3',/,"
        "' ',30X,'1 : 2f10.1,E10.4',/,' ',30X,'2 : 2f10.5,f10.3')");
    static const recordio::RecordLayout answer_echo(
        "(' ','Ifmt =',I2,' (0:2f10.1,F10.3 / 1:2f10.1,E10.4 / 2:2f10.5,f10.3)',/)");
    auto& console = recordio::console_output();
    // An answer that leaves Ifmt unchanged (a lone slash, a leading comma) chooses 0.
    std::int32_t Ifmt = 0;
    recordio::write_layout(console, menu);
    recordio::read_free_format(recordio::console_input(), {Ifmt});
    recordio::write_layout(console, answer_echo, {Ifmt});
    return Ifmt;
}

// The rejected count is read minus selected. For an empty input the extremes are still their
// initial zeros.
void write_report(const SelectionRun& run) {
    static const recordio::RecordLayout totals(
        "(' ','  TOTAL   DATA = ',I8,/,' ',' SELECTED DATA = ',I8,/,' ',' REJECTED DATA = ',I8)");
    static const recordio::RecordLayout extremes("(' ','xmin,ymin,xmax,ymax',4F10.1)");
    auto& console = recordio::console_output();
    recordio::write_layout(console, totals,
                           {recordio::shown_count(run.IRead), recordio::shown_count(run.ISelect),
                            recordio::shown_count(run.IRead - run.ISelect)});
    const CoordinateExtremes& e = run.extremes;
    recordio::write_layout(console, extremes, {e.xmin, e.ymin, e.xmax, e.ymax});
}

}  // namespace

void point_selection_main() {
    static const recordio::RecordLayout title("(' ','Selmora1.dat ---> Selmora2.dat',/)");
    // All three files open here at the start and stay open until end_run flushes and closes them.
    auto& parameter_file = recordio::open_file("input/selmora.par");
    auto& input = recordio::open_file("selmora1.dat", point_record_length);
    auto& output = recordio::open_file("selmora2.dat", point_record_length);
    SelectionRun run;

    recordio::write_layout(recordio::console_output(), title);
    const SelectionParameters parameters = read_selection_parameters(parameter_file);
    echo_selection_parameters(parameters);
    if (check_bounds_and_step(parameters) == SetUpCheck::go_on) {
        // Rewound so reading starts at the first record, and the first line written cuts the old
        // output behind itself.
        recordio::rewind(input);
        recordio::rewind(output);
        const auto output_code = output_layout_code(ask_output_format());
        run_record_loop(input, output, parameters, output_code, run);
        // The output file keeps exactly what this run wrote.
        recordio::end_file(output);
        // These rewinds are also points where buffered output lines reach the file.
        recordio::rewind(input);
        recordio::rewind(output);
        write_report(run);
    }
    // Reached after a stop as well, so the closing prompt appears on every run.
    recordio::pause_prompt(R"(*** Finish *** // < ENTER >, later < close "Window" >)");
    recordio::end_run();
}

}  // namespace selection
