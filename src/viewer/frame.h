// The screen frame: title row 0, the document window on rows 1 to 23, the status row 24
// (drawn by status_row.h).
#pragma once

#include <array>
#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr int kTitleRow = 0;
inline constexpr int kFirstWindowRow = 1;
inline constexpr int kLastWindowRow = 23;
inline constexpr int kWindowRows = 23;
inline constexpr int kStatusRow = 24;
inline constexpr std::uint8_t kFrameAttribute = 0x0F;

// Clears the window in textAttribute and draws the title row.
void drawFrame(Viewer& viewer);
// Draws the 23 window rows from topLine and columnOffset, with the marks of a match found
// just before (match_marks.h).
void drawWindow(Viewer& viewer);
// Draws one real line on screen row `row` as the window does: the first columnOffset raw
// bytes are skipped, and a line that ends inside the skip leaves the row as it is.
void drawWindowLine(Viewer& viewer, int row, std::int16_t line, bool marked = false);
// Called with each key the command loop reads: a window drawn with the marks of a match
// (match_marks.h) is drawn again without them.
void endMatchMarks(Viewer& viewer);
// Writes the 80 bytes of `text` on screen row `row` in `attribute`, cell by cell; the cursor
// ends at column 79.
void drawTextRow(ConsoleServices& console, int row,
                 const std::array<std::uint8_t, kScreenColumns>& text, std::uint8_t attribute);

}  // namespace selfdoc
