#include "platform/qt/line_raster.h"

#include <algorithm>
#include <cstdint>

namespace platform::qt {

namespace {

// Rounds toward minus infinity (the divisor is positive).
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
    return -floor_div(-a, b);
}

// The steps k (0 to n) at which start + sign * k lies in [0, size - 1].
void clip_major(std::int64_t start, int sign, std::int64_t size, std::int64_t& low,
                std::int64_t& high) {
    if (sign > 0) {
        low = std::max(low, -start);
        high = std::min(high, size - 1 - start);
    } else {
        low = std::max(low, start - (size - 1));
        high = std::min(high, start);
    }
}

}  // namespace

void draw_line(QImage& image, QPoint from, QPoint to, QRgb colour) {
    // Kept to the 16-bit range, so that no product below can overflow.
    const auto clamp16 = [](int v) { return std::int64_t{std::clamp(v, -32768, 32767)}; };
    const std::int64_t x0 = clamp16(from.x());
    const std::int64_t y0 = clamp16(from.y());
    const std::int64_t dx = clamp16(to.x()) - x0;
    const std::int64_t dy = clamp16(to.y()) - y0;
    const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Along the longer (major) axis the line takes n steps; on the other it moves m in all, and
    // at step k it is offset(k) = floor((2km + n) / 2n) from its start.
    const std::int64_t major_delta = x_major ? dx : dy;
    const std::int64_t minor_delta = x_major ? dy : dx;
    const std::int64_t n = major_delta < 0 ? -major_delta : major_delta;
    const std::int64_t m = minor_delta < 0 ? -minor_delta : minor_delta;
    const int major_sign = major_delta < 0 ? -1 : 1;
    const int minor_sign = minor_delta < 0 ? -1 : 1;
    const std::int64_t major_start = x_major ? x0 : y0;
    const std::int64_t minor_start = x_major ? y0 : x0;
    const std::int64_t major_size = x_major ? image.width() : image.height();
    const std::int64_t minor_size = x_major ? image.height() : image.width();

    std::int64_t low = 0;
    std::int64_t high = n;
    clip_major(major_start, major_sign, major_size, low, high);
    // The offsets that keep the minor coordinate inside the image, then the steps that give
    // them (offset(k) grows with k).
    std::int64_t offset_low = minor_sign > 0 ? -minor_start : minor_start - (minor_size - 1);
    std::int64_t offset_high = minor_sign > 0 ? minor_size - 1 - minor_start : minor_start;
    if (n == 0 || m == 0) {
        if (offset_low > 0 || offset_high < 0) return;
    } else {
        // offset(k) >= q  <=>  k >= (2nq - n) / 2m;  offset(k) <= q  <=>  k < (2nq + n) / 2m.
        low = std::max(low, ceil_div(2 * n * offset_low - n, 2 * m));
        high = std::min(high, ceil_div(2 * n * offset_high + n, 2 * m) - 1);
    }
    if (low > high) return;

    uchar* const bits = image.bits();  // detaches the picture from any copy
    const qsizetype stride = image.bytesPerLine();
    const std::int64_t twice_n = 2 * (n == 0 ? 1 : n);
    std::int64_t numerator = 2 * low * m + (n == 0 ? 1 : n);
    std::int64_t offset = numerator / twice_n;
    std::int64_t remainder = numerator % twice_n;
    std::int64_t major = major_start + major_sign * low;
    for (std::int64_t k = low; k <= high; ++k) {
        const std::int64_t minor = minor_start + minor_sign * offset;
        const std::int64_t x = x_major ? major : minor;
        const std::int64_t y = x_major ? minor : major;
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
        major += major_sign;
        remainder += 2 * m;
        if (remainder >= twice_n) {
            remainder -= twice_n;
            ++offset;
        }
    }
}

}  // namespace platform::qt
