/*
 * Checks that accountBytes assigns every byte of a terminal output to one kind of spending. Each
 * case names one kind besides text and the count expected for it, and the counts over all kinds
 * must add up to the output's length.
 */
#include "byte_accounting.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace selfdoc::bench {
namespace {

struct AccountCase {
    const char* name;
    std::string output;
    Spend spend;        // where the bytes not in `text` go
    // Zero where `spend` is Text, since `text` then holds the whole count.
    std::size_t bytes;  // how many of them
    std::size_t text;
};

// In each case `bytes` and `text` add up to the output's size: the exact colour is 15 bytes of SGR
// and 1 glyph. A character set switch counts as text along with its glyph, 4 bytes.
const AccountCase kCases[] = {
    {"glyphs and a UTF-8 one", "ab\xE2\x95\x90", Spend::Text, 0, 5},
    {"cursor position", "\x1B[25;80H", Spend::Moves, 8, 0},
    {"line feeds and returns", "x\r\n\b", Spend::Moves, 3, 1},
    {"saved cursor and back",
     "\x1B"
     "7\x1B"
     "8",
     Spend::Moves, 4, 0},
    {"exact colour", "\x1B[38;2;170;0;0mA", Spend::Colour, 15, 1},
    {"erase to the end of the row", "\x1B[K\x1B[2J\x1B[4X", Spend::Erase, 11, 0},
    {"band and scroll", "\x1B[2;24r\x1B[S\x1BM", Spend::Scroll, 12, 0},
    {"shift", "\x1B[20P", Spend::Shift, 5, 0},
    {"repeat after its glyph", "=\x1B[9b", Spend::Repeat, 4, 1},
    {"character set with its glyph", "\x1B(0q", Spend::Text, 0, 4},
    {"modes and bell", "\x1B[?1049h\a\x1B=", Spend::Other, 11, 0},
    {"cut short", "a\x1B[12", Spend::Other, 4, 1},
};

TEST(ByteAccounting, EachByteCountsUnderWhatItDoes) {
    for (const AccountCase& c : kCases) {
        const auto spent = accountBytes(c.output);
        EXPECT_EQ(std::accumulate(spent.begin(), spent.end(), std::size_t{0}), c.output.size())
            << c.name;
        EXPECT_EQ(spent[static_cast<std::size_t>(Spend::Text)], c.text) << c.name;
        // Skipped for Text, whose `bytes` of 0 would contradict the count just checked.
        if (c.spend != Spend::Text) {
            EXPECT_EQ(spent[static_cast<std::size_t>(c.spend)], c.bytes) << c.name;
        }
    }
}

}  // namespace
}  // namespace selfdoc::bench
