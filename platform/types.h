// Values shared by every part of the platform layer: handles, colours, rectangles.
//
// Handles are small numbers that the layer gives out and takes back; each kind has its own type
// so that a window cannot be passed where a pen is expected.
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

// A window of the layer: the frame, the plot window or a text window.
struct Window {
    int id = -1;
    friend auto operator<=>(const Window&, const Window&) = default;
};

// The two windows that exist from start-up; text windows opened later take the ids from
// FIRST_TEXT_WINDOW_ID on.
inline constexpr Window FRAME_WINDOW{0};
inline constexpr Window PLOT_WINDOW{1};
inline constexpr int FIRST_TEXT_WINDOW_ID = 2;

// A drawing surface: an enhanced-metafile recording or a printer page.
struct Surface {
    int id = -1;
    friend auto operator<=>(const Surface&, const Surface&) = default;
};

// A pen made by create_pen.
struct Pen {
    int id = -1;
    friend auto operator<=>(const Pen&, const Pen&) = default;
};

// A finished enhanced metafile held by the layer (the result of closing a recording).
struct EnhMetafile {
    int id = -1;
    friend auto operator<=>(const EnhMetafile&, const EnhMetafile&) = default;
};

// Printer settings chosen in a print or print-setup dialog (device mode, device names); the one
// who receives them releases them with release_device_handle.
struct DeviceHandle {
    int id = -1;
    friend auto operator<=>(const DeviceHandle&, const DeviceHandle&) = default;
};

inline constexpr Window no_window{};
inline constexpr Surface no_surface{};
inline constexpr DeviceHandle no_device_handle{};

inline bool is_none(Window w) {
    return w.id < 0;
}
inline bool is_none(Surface s) {
    return s.id < 0;
}
inline bool is_none(DeviceHandle d) {
    return d.id < 0;
}

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend auto operator<=>(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb BLACK{0, 0, 0};
inline constexpr Rgb WHITE{255, 255, 255};

// A rectangle given by its top-left corner and its size.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend auto operator<=>(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend auto operator<=>(const Size&, const Size&) = default;
};

}  // namespace platform
