// The routine that shows one line of the stored text on the screen, reading its markup as
// image/markup.h defines it. At most 80 characters are shown; what follows them is not read.
#pragma once

#include <cstdint>

#include "image/markup.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

class LineMarks;

// Draws the line text from `position` on screen row `renderRow` from column 0 in
// view.textAttribute, changing it at each colour escape read; the glyphs of matches in
// `marks`' styles.
void drawLine(Viewer& viewer, int renderRow, std::uint16_t position, LineMarks* marks = nullptr);

// Applies a colour escape that opens the document, before anything is drawn.
void initialColourCheck(Viewer& viewer);

}  // namespace selfdoc
