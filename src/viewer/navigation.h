// The movement commands and the bound of the top line.
//
// The window shows lines topLine to topLine + 22 on rows 1 to 23. The last real line is
// indexCount - 2, so indexCount - 24 (the end position) is the largest topLine at which the
// window is still full. topLine and indexCount are compared as signed 16-bit numbers.
//
// Left, Right, Home, End, the page and the half-page moves only change the view and let the
// loop redraw the frame; Up and Down move the window's content by one row, draw the line that comes
// into view and let the loop redraw only the status row.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr std::int16_t kSideStep = 20;           // columns of one Left or Right
inline constexpr std::int16_t kMaxColumnOffset = 1020;  // 51 steps of 20
inline constexpr std::int16_t kPageStep = 22;           // one row of the old page stays in view
inline constexpr std::int16_t kHalfPageStep = 11;       // d, u: half of the page step
inline constexpr std::int16_t kEndDistance = 24;        // end position = indexCount - 24

Reentry scrollLeft(Viewer& viewer);   // columnOffset - 20, at least 0; full redraw
Reentry scrollRight(Viewer& viewer);  // columnOffset + 20, at most 1020; full redraw
Reentry goToTop(Viewer& viewer);      // line 0, column 0; initial-colour check
Reentry goToEnd(Viewer& viewer);      // the end position, column 0; full redraw
Reentry pageUp(Viewer& viewer);       // 22 lines back; at line 0 straight to the key wait
Reentry pageDown(Viewer& viewer);     // 22 lines on; full redraw
// 11 lines back or on, within the bounds of the page moves.
Reentry halfPageUp(Viewer& viewer);
Reentry halfPageDown(Viewer& viewer);
Reentry lineUp(Viewer& viewer);    // one line back; at line 0 straight to the key wait
Reentry lineDown(Viewer& viewer);  // one line on, never past the end position
// The Esc handler: blanks the status row in the normal attribute, leaves the cursor at row 23,
// column 0, and leaves the command loop.
Reentry quitViewer(Viewer& viewer);

}  // namespace selfdoc
