// A picture of the 80 x 25 text screen as SVG: every cell's background in its VGA colour, and
// its glyph in the foreground colour in a monospace font, placed at the cell's own position so
// that the font's widths do not matter. A cell is 9 x 16 pixels, as on a VGA.
#pragma once

#include <string>

#include "pc/text_screen.h"

namespace selfdoc {

inline constexpr int kSvgCellWidth = 9;
inline constexpr int kSvgCellHeight = 16;

std::string screenSvg(const TextScreen& screen);

}  // namespace selfdoc
