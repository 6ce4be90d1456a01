// What the presenter's parts (presenter*.cpp) share: which cells a terminal cannot tell
// apart, and the shortest form of a counted control sequence.
#pragma once

#include <string>

#include "base/decimal_text.h"
#include "pc/cp437.h"
#include "pc/text_screen.h"
#include "pc/vga_palette.h"

namespace selfdoc::presenter_parts {

using cp437::isBlank;

// Cells a terminal cannot tell apart: blanks differ only by their background. Always
// inlined: the presenter asks it of every cell of every frame, and at -Oz a call of it costs
// more than its body (about a third of a key's CPU on small frames).
[[gnu::always_inline]] inline bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a.character) && isBlank(b.character)) {
        return backgroundOf(a.attribute) == backgroundOf(b.attribute);
    }
    return a == b;
}

// Whether the `count` cells from `a` and from `b` are the same, compared eight bytes at a
// time (`count` a multiple of 4): most rows of a frame are, and a look at each cell of them
// would cost more than the rest of the frame.
inline bool sameCells(const Cell* a, const Cell* b, int count) {
    static_assert(sizeof(Cell) == 2);
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (int at = 0; at < count * 2; at += 8) {
        std::uint64_t u;
        std::uint64_t v;
        __builtin_memcpy(&u, x + at, 8);
        __builtin_memcpy(&v, y + at, 8);
        if (u != v) {
            return false;
        }
    }
    return true;
}

// The length of csiCount(n, final) for a count of cells in a row (1 to 999), without
// making it.
inline std::size_t csiCountSize(int n) {
    return std::size_t{3} + (n != 1) + (n >= 10) + (n >= 100);
}

// "CSI n x", with n left out when it is 1.
inline std::string csiCount(int n, char final) {
    std::string s = "\x1B[";
    if (n != 1) {
        appendDecimal(s, n);
    }
    s += final;
    return s;
}

inline constexpr char kChooseLineDrawing[] = "\x1B(0";
inline constexpr char kChooseAscii[] = "\x1B(B";
inline constexpr char kSaveCursor[] = "\0337";     // ESC 7
inline constexpr char kRestoreCursor[] = "\0338";  // ESC 8

}  // namespace selfdoc::presenter_parts
