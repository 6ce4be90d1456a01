// The screen frame: title row 0, the document window on rows 1 to 23, the status row 24.
#pragma once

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
// Draws the 23 window rows from topLine and columnOffset.
void drawWindow(Viewer& viewer);
// Draws one real line on screen row `row` as the window does: the first columnOffset raw
// bytes are skipped, and a line that ends inside the skip leaves the row as it is.
void drawWindowLine(Viewer& viewer, int row, std::int16_t line);
// Fills in the Row and Col counters and draws the status row, or a pending status message
// in its place (status_message.h); the cursor ends at column 79.
void drawStatusRow(Viewer& viewer);

}  // namespace selfdoc
