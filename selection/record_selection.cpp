#include "selection/record_selection.h"

namespace selection {

bool passes_skip_step(Ordinal ordinal, std::int32_t ISKIP) {
    // The usual step of 1 passes every record without a division per record.
    if (ISKIP == 1 || ISKIP == -1) return true;
    // In 64 bits, a step of -2^31 divides like 2^31 and cannot overflow the remainder.
    return ordinal % Ordinal{ISKIP} == 0;
}

CountWindow place_in_count_window(Ordinal ordinal, std::int32_t ITOP, std::int32_t IEND) {
    if (ordinal < ITOP) return CountWindow::before;
    if (ordinal > IEND) return CountWindow::beyond;
    return CountWindow::inside;
}

bool inside_area(const SelectionParameters& p, double x, double y) {
    return double{p.XST} <= x && x <= double{p.XEN} && double{p.YST} <= y && y <= double{p.YEN};
}

bool passes_area(std::int32_t IAREA, bool inside) {
    if (IAREA == 0) return true;
    if (IAREA == 2) return !inside;
    return inside;
}

Verdict judge_record(const SelectionParameters& p, Ordinal ordinal,
                     const pointfile::PointRecord& as_read, pointfile::PointRecord& scaled) {
    if (!passes_skip_step(ordinal, p.ISKIP)) return Verdict::drop;
    if (p.Icount != 0) {
        const CountWindow place = place_in_count_window(ordinal, p.ITOP, p.IEND);
        if (place == CountWindow::before) return Verdict::drop;
        if (place == CountWindow::beyond) return Verdict::end_of_selection;
    }
    // The void value is looked for in z as read, before FACZ touches it.
    if (as_read.z == p.ZNULL) return Verdict::drop;
    const double factor = p.FACXY;
    scaled.number = as_read.number;
    scaled.first = as_read.first * factor;
    scaled.second = as_read.second * factor;
    scaled.z = p.FACZ * as_read.z;
    return passes_area(p.IAREA, inside_area(p, scaled.first, scaled.second)) ? Verdict::keep
                                                                             : Verdict::drop;
}

}  // namespace selection
