// The status row: the key list with the Row and Col counters, or a message in their place.
//
// Messages on the status row: the next time the status row is drawn it shows the message
// instead of the key list and counters, in the status row's colours, and the time after
// that the status row is back. The next key puts it back before its command runs, so a
// message stands until the next key whatever that key does. A handler that must leave the
// window as it is goes on at the status redraw after showing one.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "viewer/line_writer.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr int kStatusCountersColumn = 63;  // "Row=", its digits, ",Col=", its digits

// Fills in the Row and Col counters and draws the status row, or a pending status message
// in its place; the cursor ends at column 79.
void drawStatusRow(Viewer& viewer);

// A message to write (code page 437 bytes), cut at 80 columns; or, with `keepCounters`, cut
// before the Row and Col counters, which stay on the row.
LineWriter startStatusMessage(Viewer& viewer, bool keepCounters = false);
// The parts one after the other.
void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts);

// Puts the pending message into `row`, the status row about to be drawn, and forgets it;
// false when there is none.
bool takeStatusMessage(Viewer& viewer, std::array<std::uint8_t, kScreenColumns>& row);

// Called with each key the command loop reads: a message on the status row gives way to the
// status row.
void endStatusMessage(Viewer& viewer);

// The PC's beep: teletype output of BEL, which moves nothing and writes nothing.
void ringBell(Viewer& viewer);

}  // namespace selfdoc
