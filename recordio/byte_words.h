// Eight bytes of text at a time: a 64-bit word whose lowest byte is the first character, and
// exact per-byte tests on it that never carry from one byte into the next.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace recordio {

static_assert(std::endian::native == std::endian::little, "byte words assume little endian");

inline constexpr std::uint64_t BYTE_ONES = 0x0101010101010101u;
inline constexpr std::uint64_t BYTE_HIGHS = 0x8080808080808080u;

// The eight bytes from p on.
inline std::uint64_t load_word(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of every byte of x that is not zero.
inline std::uint64_t nonzero_bytes(std::uint64_t x) {
    constexpr std::uint64_t LOWS = 0x7F7F7F7F7F7F7F7Fu;
    return (((x & LOWS) + LOWS) | x) & BYTE_HIGHS;
}

// The high bit of every byte of x that equals c.
inline std::uint64_t bytes_equal(std::uint64_t x, char c) {
    return ~nonzero_bytes(x ^ (BYTE_ONES * static_cast<unsigned char>(c))) & BYTE_HIGHS;
}

// Index of the first byte whose high bit is set in flags; 8 when none is.
inline int first_flagged_byte(std::uint64_t flags) {
    return flags == 0 ? 8 : std::countr_zero(flags) / 8;
}

}  // namespace recordio
