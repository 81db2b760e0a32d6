// Number texts read two ways that must agree: the quick reading of plain decimals and the full
// reading rule, for every blank rule and implied decimals; and the viewer's plot value against
// the integer and real rules of the console programs. The first byte of an input chooses the
// blank rule and the implied decimals, the rest is the text.
#include <cmath>
#include <cstring>

#include "fuzz_support.h"
#include "recordio/number_text.h"
#include "viewer/plot_record.h"

namespace {

using recordio::NumberStatus;

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void quick_and_full_agree(std::string_view text, bool skip_blanks, int implied_decimals) {
    double quick = 0.0;
    double full = 0.0;
    const NumberStatus quick_status =
        recordio::parse_real(text, skip_blanks, implied_decimals, quick);
    const NumberStatus full_status =
        recordio::parse_real_fully(text, skip_blanks, implied_decimals, full);
    fuzz::check(quick_status == full_status, "both real readings give the same status");
    if (full_status != NumberStatus::ok) return;
    fuzz::check(same_bits(quick, full), "both real readings give the same value");
    fuzz::check(std::isfinite(full), "a real read is finite");
    float single = 0.0f;
    const NumberStatus narrowed = recordio::narrow_to_single(full, single);
    fuzz::check((narrowed == NumberStatus::ok) == (std::fabs(full) <= 3.4028234663852886e38),
                "a single holds exactly the doubles up to the largest single");
}

// The viewer reads a value that the console programs read as an integer the same, and any
// other value as their real reading truncated toward zero.
void plot_value_agrees(std::string_view text) {
    if (text.empty() || text.find_first_of(" \t,/)") != std::string_view::npos) return;
    std::int32_t plot = 0;
    const bool plot_ok = viewer::read_plot_value(text, plot);
    std::int32_t integer = 0;
    const NumberStatus integer_status = recordio::parse_integer(text, false, integer);
    if (integer_status == NumberStatus::ok) {
        fuzz::check(plot_ok && plot == integer, "an integer reads the same in the viewer");
        return;
    }
    double real = 0.0;
    const bool real_ok = recordio::parse_real(text, false, 0, real) == NumberStatus::ok;
    const double whole = std::trunc(real);
    const bool fits = real_ok && whole >= -2147483648.0 && whole <= 2147483647.0;
    fuzz::check(plot_ok == fits, "the viewer reads a value where the real rule fits 32 bits");
    if (fits) fuzz::check(plot == static_cast<std::int32_t>(whole), "a real truncates alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool skip_blanks = (data[0] & 1) != 0;
    const int implied_decimals = (data[0] >> 1) % 8;
    const std::string_view text = fuzz::as_text(data + 1, size - 1);
    quick_and_full_agree(text, skip_blanks, implied_decimals);
    std::int32_t integer = 0;
    recordio::parse_integer(text, skip_blanks, integer);
    plot_value_agrees(text);
    return 0;
}
