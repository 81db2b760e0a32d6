// Lines drawn straight into a picture: the pixels of the whole line, clipped to the picture.
#include "platform/qt/line_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>

namespace {

using platform::qt::draw_line;

constexpr QRgb INK = 0xff00ff00;
constexpr QRgb PAPER = 0xff000000;

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(PAPER);
    return image;
}

// The model: every step k of the line's longer axis, 0 to n, takes the pixel nearest the exact
// line on the other axis (k * m / n, halves rounded up); those inside the picture are set. It
// walks the whole line, visible or not.
QImage model_line(int width, int height, QPoint from, QPoint to) {
    QImage image = blank(width, height);
    const long long dx = to.x() - from.x();
    const long long dy = to.y() - from.y();
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    for (long long k = 0; k <= n; ++k) {
        // Exact rational position, rounded to the nearest pixel with halves rounded up, along
        // each axis; the longer axis moves exactly one pixel a step.
        const auto along = [n, k](long long start, long long delta) {
            if (n == 0) return start;
            const long long twice = 2 * k * std::llabs(delta) + n;  // offset = floor(twice / 2n)
            const long long offset = twice / (2 * n);
            return start + (delta < 0 ? -offset : offset);
        };
        const long long x = along(from.x(), dx);
        const long long y = along(from.y(), dy);
        if (x >= 0 && x < width && y >= 0 && y < height) {
            image.setPixel(static_cast<int>(x), static_cast<int>(y), INK);
        }
    }
    return image;
}

TEST(LineRaster, AgreesWithTheWholeLineClippedToThePicture) {
    const struct {
        QPoint from;
        QPoint to;
    } fixed[] = {
        {{10, 20}, {110, 20}},        // horizontal, both ends
        {{110, 20}, {110, 120}},      // vertical
        {{5, 5}, {5, 5}},             // one pixel
        {{0, 0}, {399, 299}},         // corner to corner
        {{-32768, 50}, {32767, 50}},  // far outside on both ends
        {{-32768, -32768}, {32767, 32767}},
        {{32767, -5000}, {-32768, 400}},
        {{200, -100}, {210, 500}},  // steep, through the picture
        {{-50, 10}, {-10, 290}},    // wholly left of it
        {{3, 7}, {9, 10}},          // halves to round
        {{9, 10}, {3, 7}},          // the same backwards
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y());
        QImage drawn = blank(400, 300);
        draw_line(drawn, c.from, c.to, INK);
        EXPECT_TRUE(drawn == model_line(400, 300, c.from, c.to));
    }
    // Many lines of every slope and direction, inside, across and outside the edges.
    unsigned state = 2024;
    const auto next = [&state](int low, int high) {
        state = state * 1103515245u + 12345u;
        return low + static_cast<int>((state >> 8) % static_cast<unsigned>(high - low + 1));
    };
    for (int i = 0; i < 3000; ++i) {
        const int reach = i % 3 == 0 ? 2000 : 80;
        const QPoint from(next(-reach, 60 + reach), next(-reach, 40 + reach));
        const QPoint to(next(-reach, 60 + reach), next(-reach, 40 + reach));
        QImage drawn = blank(60, 40);
        draw_line(drawn, from, to, INK);
        ASSERT_TRUE(drawn == model_line(60, 40, from, to))
            << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    }
}

TEST(LineRaster, DrawingDoesNotChangeACopyTakenBefore) {
    QImage drawn = blank(20, 20);
    const QImage before = drawn;
    draw_line(drawn, {0, 10}, {19, 10}, INK);
    EXPECT_EQ(before.pixel(5, 10), PAPER);
    EXPECT_EQ(drawn.pixel(5, 10), INK);
}

}  // namespace
