// Where the 80 x 25 screen stands in a window of the reader's machine (a terminal, a
// console): at the top left when the window has 25 rows or more; with row 0, the title row,
// hidden above it when the window has exactly 24; not at all when the window has fewer rows
// or fewer than 80 columns, which then shows "Need 80x24, have CxR" on its first row.
#pragma once

#include <cstddef>

#include "base/decimal_text.h"
#include "pc/text_screen.h"

namespace selfdoc {

inline constexpr int kMinimumRows = kScreenRows - 1;

struct Placement {
    bool fits = false;   // false: the window shows the size notice instead
    int hiddenRows = 0;  // screen rows above the window's first row
};

constexpr Placement placeScreen(int columns, int rows) {
    if (columns < kScreenColumns || rows < kMinimumRows) {
        return {};
    }
    return {true, rows >= kScreenRows ? 0 : kScreenRows - rows};
}

// The notice of a window that cannot hold the screen, in ASCII.
struct SizeNotice {
    char text[16 + 4 * kMaxDecimalLength];
    std::size_t length = 0;
};

SizeNotice sizeNotice(int columns, int rows);

}  // namespace selfdoc
