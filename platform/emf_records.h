// The EMF record types and header facts that the recorder writes and the player reads.
#pragma once

#include <cstdint>

namespace platform::emf {

inline constexpr std::uint32_t EMR_HEADER = 1;
inline constexpr std::uint32_t EMR_EOF = 14;
inline constexpr std::uint32_t EMR_SETMAPMODE = 17;
inline constexpr std::uint32_t EMR_SETBKMODE = 18;
inline constexpr std::uint32_t EMR_MOVETOEX = 27;
inline constexpr std::uint32_t EMR_SELECTOBJECT = 37;
inline constexpr std::uint32_t EMR_CREATEPEN = 38;
inline constexpr std::uint32_t EMR_LINETO = 54;
inline constexpr std::uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t EMF_VERSION = 0x00010000;
inline constexpr std::uint32_t HEADER_SIZE = 108;  // the header with both of its extensions

}  // namespace platform::emf
