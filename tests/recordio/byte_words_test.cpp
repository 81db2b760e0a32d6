/*
 * Checks recordio's word-at-a-time byte tests. bytes_equal must set exactly the high bit of each
 * byte in a loaded word that equals the given character, and no other bit. The test expects
 * bytes[i] to land in bits 8i to 8i+7. first_flagged_byte gives the index of the lowest flagged
 * byte, or 8 when none is flagged.
 */
#include "recordio/byte_words.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "xorshift.h"

namespace {

using recordio::first_flagged_byte;
using recordio::load_word;

// Words of random bytes with every byte value tried at every place, the flags read byte by byte.
TEST(ByteWords, FlagsEveryByteExactly) {
    recordio_test::Xorshift next(0x3C6EF372FE94F82Bu);
    for (int value = 0; value < 256; ++value) {
        for (int place = 0; place < 8; ++place) {
            for (int round = 0; round < 20; ++round) {
                char bytes[8];
                for (char& b : bytes) {
                    // Mostly digits, blanks and line ends, where the borders lie.
                    const char common[] = {'0', '9', ' ', '\n', '\x1a', '/', ':', '.'};
                    b = next() % 2 == 0 ? common[next() % 8] : static_cast<char>(next());
                }
                bytes[place] = static_cast<char>(value);
                const std::uint64_t word = load_word(bytes);
                const std::uint64_t blanks = recordio::bytes_equal(word, ' ');
                const std::uint64_t line_ends = recordio::bytes_equal(word, '\n');
                for (int i = 0; i < 8; ++i) {
                    // The flag of byte i is its high bit, bit 8i + 7.
                    const std::uint64_t bit = std::uint64_t{0x80} << (8 * i);
                    const char c = bytes[i];
                    ASSERT_EQ((blanks & bit) != 0, c == ' ') << value << " " << i;
                    ASSERT_EQ((line_ends & bit) != 0, c == '\n') << value << " " << i;
                }
                // No bit outside the byte high bits may be set.
                ASSERT_EQ(blanks & ~recordio::BYTE_HIGHS, 0u);
            }
        }
    }
}

TEST(ByteWords, FirstFlaggedByte) {
    EXPECT_EQ(first_flagged_byte(0), 8);
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t bit = std::uint64_t{0x80} << (8 * i);
        EXPECT_EQ(first_flagged_byte(bit), i);
        // BYTE_HIGHS shifted by 8i flags byte i and every byte above it, and the answer is still
        // i. For i = 2, bytes 2 to 7 are flagged and the answer is 2.
        EXPECT_EQ(first_flagged_byte(bit | (recordio::BYTE_HIGHS << 8 * i)), i);
    }
}

}  // namespace
