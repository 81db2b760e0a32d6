#include "viewer/print_metafile.h"

#include <algorithm>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/printer.h"
#include "platform/window_layer.h"
#include "viewer/int32_math.h"
#include "viewer/integer_field.h"
#include "viewer/plot_record.h"

namespace viewer {

namespace {

constexpr int PRINT_PEN_COUNT = 16;
constexpr int FRAME_PEN = 8;            // paper pen #3F3F3F
constexpr std::int64_t FRAME_GAP = 10;  // metafile units between the extent and its frame
constexpr int REPORT_FIELD = 12;

using PrintPens = std::array<platform::Pen, PRINT_PEN_COUNT>;

// Millimetres as the device reports them; a printer that reports none counts as 1 mm, so that
// nothing divides by zero.
std::int64_t millimetres(std::int32_t size) {
    return std::max<std::int64_t>(size, 1);
}

PrinterPoint to_printer_wide(const PrintMapping& m, std::int64_t x, std::int64_t y) {
    if (!m.portrait) {
        const std::int64_t turned_y = 10 * static_cast<std::int64_t>(m.x_max) - x;
        x = y;
        y = turned_y;
    }
    const std::int64_t horz_size = millimetres(m.caps.horz_size);
    const std::int64_t vert_size = millimetres(m.caps.vert_size);
    const double hx = product_quotient(x, m.caps.horz_res, horz_size);
    const double ox = std::trunc(
        product_quotient(std::int64_t{m.x_offset} + 100, m.caps.horz_res, horz_size) / 50);
    const double vy = product_quotient(y, m.caps.vert_res, vert_size);
    const double oy = std::trunc(
        product_quotient(std::int64_t{m.y_offset} + 200, m.caps.vert_res, vert_size) / 50);
    const double px = hx * m.x_scale_pct / 50 / 100 + ox;
    const double py = m.caps.vert_res - vy * m.y_scale_pct / 50 / 100 - oy;
    return {truncate_to_int32(px), truncate_to_int32(py)};
}

DeviceCaps read_device_caps(platform::Surface printer) {
    using platform::DeviceCap;
    return {platform::device_caps(printer, DeviceCap::horz_res),
            platform::device_caps(printer, DeviceCap::horz_size),
            platform::device_caps(printer, DeviceCap::vert_res),
            platform::device_caps(printer, DeviceCap::vert_size)};
}

PrintPens make_print_pens(const ViewerState& state) {
    PrintPens pens;
    for (int entry = 1; entry <= PRINT_PEN_COUNT; ++entry) {
        const PrintPen pen = print_pen(state, entry);
        pens[static_cast<std::size_t>(entry - 1)] =
            platform::create_pen(pen.style, pen.width, pen.colour);
    }
    return pens;
}

// A report line as free format writes it: a blank, the label, the integer in 12 columns.
void report(const ViewerState& state, std::string_view label, std::int32_t value) {
    std::string line = " ";
    line += label;
    line += integer_fields({value}, REPORT_FIELD);
    platform::write_line(state.report_window, line);
}

// The report window opens with the first job and stays; a later job shows it again, with its
// lines, should the user have closed it.
void show_report_window(ViewerState& state) {
    if (!state.report_window_open) {
        state.report_window = platform::open_text_window();
        state.report_window_open = true;
    } else {
        platform::activate_window(state.report_window);
    }
}

// One pass over the metafile: one copy of the chosen pages.
class PrintPass {
  public:
    PrintPass(ViewerState& state, platform::Surface printer, const PrintMapping& mapping,
              const PrintPens& pens)
        : state_(state), printer_(printer), mapping_(mapping), pens_(pens) {}

    void run() {
        state_.metafile.rewind();
        PlotRecord record;
        // A read error (the file changed since its scan) ends the pass as its end does.
        while (read_plot_record(state_.metafile, record) == ReadOutcome::record) {
            if (record.code == END_OF_DATA) break;
            if (!state_.print_all_pages && page_number_ > state_.search_address) break;
            const bool skipped = !state_.print_all_pages && page_number_ < state_.search_address;
            if (!skipped) {
                if (record.code >= FIRST_IGNORED_CODE) continue;
                draw(record);
            }
            if (is_page_end(record.code)) end_page();
        }
        state_.metafile.rewind();
        // A page holding lines is always started; one whose records only moved was never
        // started, so the document ends with no page open and no blank sheet.
        if (page_ == Page::started) close_page();
    }

  private:
    enum class Page { untouched, pending, started };

    // A page starts with its first DRAW, or with its end code; the records before only move the
    // position from which that DRAW draws.
    void draw(const PlotRecord& record) {
        const std::int32_t code = drawing_code(record.code);
        const PrinterPoint point = to_printer(mapping_, record.x, record.y);
        if (page_ == Page::untouched) {
            position_ = point;
            page_ = Page::pending;
        } else if (code == MOVE) {
            position_ = point;
            if (page_ == Page::started) platform::move_to(printer_, point.x, point.y);
        }
        if (code != DRAW) return;
        if (page_ == Page::pending) start_page();
        const int entry = paper_pen_entry(record.pen);
        platform::select_pen(printer_, pens_[static_cast<std::size_t>(entry - 1)]);
        platform::line_to(printer_, point.x, point.y);
        position_ = point;
    }

    void start_page() {
        platform::start_page(printer_);
        page_ = Page::started;
        report(state_, " StartPage ", page_number_);
        platform::move_to(printer_, position_.x, position_.y);
    }

    void close_page() {
        if (state_.print_frame) print_extent_frame(printer_, state_, mapping_);
        platform::end_page(printer_);
    }

    // An end code ends a page that was reached, drawn or not: two end codes in a row print a
    // blank sheet.
    void end_page() {
        if (page_ == Page::pending) start_page();
        if (page_ == Page::started) close_page();
        page_ = Page::untouched;
        page_number_ = next_page(page_number_);
    }

    ViewerState& state_;
    platform::Surface printer_;
    const PrintMapping& mapping_;
    const PrintPens& pens_;
    std::int32_t page_number_ = 1;
    Page page_ = Page::untouched;
    PrinterPoint position_;
};

}  // namespace

PrintMapping print_mapping(const ViewerState& state, const DeviceCaps& caps) {
    return {caps,           state.portrait, state.x_scale_pct, state.y_scale_pct,
            state.x_offset, state.y_offset, state.x_max};
}

PrinterPoint to_printer(const PrintMapping& mapping, std::int32_t x, std::int32_t y) {
    return to_printer_wide(mapping, x, y);
}

PrintPen print_pen(const ViewerState& state, int entry) {
    using platform::PenStyle;
    const auto index = static_cast<std::size_t>(std::clamp(entry, 1, PRINT_PEN_COUNT));
    if (state.print_colour) return {PenStyle::solid, state.line_width, PAPER_COLOURS[index]};
    if (state.mono_mode == 1) return {PenStyle::solid, state.line_width, platform::BLACK};
    if (state.mono_mode == 2) {
        static constexpr PenStyle styles[] = {PenStyle::solid, PenStyle::dash, PenStyle::dot,
                                              PenStyle::dash_dot, PenStyle::dash_dot_dot};
        return {styles[(index - 1) % 5], 1, platform::BLACK};
    }
    return {PenStyle::solid, static_cast<int>((index - 1) % 8) + 1, platform::BLACK};
}

void print_extent_frame(platform::Surface printer, const ViewerState& state,
                        const PrintMapping& mapping) {
    const std::int64_t left = 10 * std::int64_t{state.x_min} - FRAME_GAP;
    const std::int64_t right = 10 * std::int64_t{state.x_max} + FRAME_GAP;
    const std::int64_t bottom = 10 * std::int64_t{state.y_min} - FRAME_GAP;
    const std::int64_t top = 10 * std::int64_t{state.y_max} + FRAME_GAP;
    const PrinterPoint corners[] = {
        to_printer_wide(mapping, left, bottom),
        to_printer_wide(mapping, right, bottom),
        to_printer_wide(mapping, right, top),
        to_printer_wide(mapping, left, top),
    };
    platform::move_to(printer, corners[0].x, corners[0].y);
    platform::select_pen(printer, state.paper_pens[FRAME_PEN]);
    for (int i = 1; i <= 4; ++i) {
        platform::line_to(printer, corners[i % 4].x, corners[i % 4].y);
    }
}

void print_metafile(ViewerState& state) {
    platform::PrintDialogRecord& record = state.print_dialog_record;
    if (state.print_setup_saved) record = state.print_setup_record;
    record.owner = platform::no_window;
    record.device_mode = platform::no_device_handle;
    record.device_names = platform::no_device_handle;
    record.dc = platform::no_surface;
    record.flags = platform::PRINT_RETURN_DC | platform::PRINT_NO_SELECTION;
    record.document_name = std::string(PRINT_JOB_NAME);
    if (!platform::print_dialog(record)) return;
    if (platform::is_none(record.dc)) {
        platform::release_device_handle(record.device_mode);
        platform::release_device_handle(record.device_names);
        return;
    }
    const platform::Surface printer = record.dc;
    const PrintPens pens = make_print_pens(state);
    show_report_window(state);
    const std::int32_t copies = record.copies;
    const DeviceCaps caps = read_device_caps(printer);
    report(state, " HORZ LEN(mm) = ", caps.horz_size);
    report(state, " VERT LEN(mm) = ", caps.vert_size);
    report(state, " Copies ", copies);

    platform::start_doc(printer, PRINT_JOB_NAME);
    const PrintMapping mapping = print_mapping(state, caps);
    // Copies are whole passes: pages 1 to n, then 1 to n again.
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        PrintPass(state, printer, mapping, pens).run();
    }
    platform::end_doc(printer);
    platform::delete_dc(printer);
    record.dc = platform::no_surface;
    platform::release_device_handle(record.device_mode);
    platform::release_device_handle(record.device_names);
    for (const platform::Pen pen : pens) platform::delete_pen(pen);
}

int print_metafile(bool) {
    print_metafile(viewer_state());
    return 0;
}

}  // namespace viewer
