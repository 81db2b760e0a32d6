/*
 * Runs the console dialogue both converters share. The result block's layout is built once from
 * the program's pieces and the build's texts. Each pass then prompts, reads four values, converts
 * them through the program's convert, and shows and logs the block. The typed values and the
 * continue answer live outside the loop, so values kept by a slash or null carry over from the
 * previous pass, and a zero answer ends the loop.
 */
#include "converters/converter_dialogue.h"

#include <cstdint>
#include <string>

#include "recordio/console.h"
#include "recordio/end_run.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"
#include "recordio/sequential_file.h"
#include "recordio/show_and_log.h"

namespace converters {
namespace {

// With the plane-to-geo pieces this gives "(' ','header',/,25X,'origin header',/,F11.4,...,/)".
// The texts go between quotes as they stand, so they must hold no apostrophe.
std::string result_block_notation(const ConverterProgram& program, const ConverterTexts& texts) {
    std::string notation = "(";
    notation += program.block_lead;
    notation += "'";
    notation += texts.header;
    notation += "',/,25X,'";
    notation += texts.origin_header;
    notation += "',/,";
    notation += program.value_items;
    notation += ")";
    return notation;
}

}  // namespace

void run_converter(const ConverterProgram& program, const ConverterBuild& build) {
    recordio::SequentialFile& console = recordio::console_output();
    recordio::SequentialFile& log = recordio::open_file(build.output_file);
    const recordio::RecordLayout block(result_block_notation(program, build.texts));
    TypedPoint typed;
    // A slash as the continue answer keeps the previous pass's answer; before the first answer
    // it is 0, so a slash there ends the loop.
    std::int32_t go_on = 0;
    do {
        recordio::write_line(console, build.texts.prompt);
        recordio::read_free_format(recordio::console_input(),
                                   {typed.first, typed.second, typed.LAT0, typed.LONG0});
        const ConvertedPoint result = program.convert(build, typed);
        // The two computed values come first, then the four typed ones, in the order that
        // value_items lays them out.
        recordio::show_and_log(
            log, block,
            {result.first, result.second, typed.first, typed.second, typed.LAT0, typed.LONG0});
        recordio::write_line(console, CONTINUE_QUESTION);
        recordio::read_free_format(recordio::console_input(), {go_on});
    } while (go_on != 0);
    recordio::pause_prompt(CLOSING_PAUSE);
    recordio::end_run();
}

}  // namespace converters
