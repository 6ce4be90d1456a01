// What a terminal program's bytes are spent on: each byte of its output counted under the
// kind of thing it does, so that a key's total can be read as glyphs, colours, cursor moves,
// erases, scrolls, shifts and repeats.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace selfdoc::bench {

enum class Spend {
    Text,    // glyphs, and the character set switches they need (ESC ( 0, ESC ( B)
    Colour,  // SGR
    Moves,   // CUP, VPA, CHA, CUU/CUD/CUF/CUB, CR, LF, BS, ESC 7 / ESC 8
    Erase,   // ED, EL, ECH
    Scroll,  // DECSTBM, SU, SD, IND, RI, IL, DL
    Shift,   // ICH, DCH
    Repeat,  // REP
    Other,   // modes, queries, BEL and anything else
};
inline constexpr std::size_t kSpends = 8;

// The name a table heads the kind's column with.
const char* spendName(Spend spend);

// The bytes of `output` by kind, summing to its size. A sequence cut short at the end counts
// as Other.
std::array<std::size_t, kSpends> accountBytes(std::string_view output);

}  // namespace selfdoc::bench
