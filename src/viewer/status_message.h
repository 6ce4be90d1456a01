// Messages on the status row: the next time the status row is drawn it shows the message
// instead of the key list and counters, in the status row's colours, and the time after
// that the status row is back. The next key puts it back before its command runs, so a
// message stands until the next key whatever that key does. A handler that must leave the
// window as it is goes on at the status redraw after showing one.
#pragma once

#include <initializer_list>
#include <string_view>

#include "viewer/viewer_state.h"

namespace selfdoc {

// The parts (code page 437 bytes) one after the other, cut at 80 columns.
void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts);

// Draws the pending message on the status row and forgets it; false when there is none.
bool drawStatusMessage(Viewer& viewer);

// Called with each key the command loop reads: a message on the status row gives way to the
// status row.
void endStatusMessage(Viewer& viewer);

// The PC's beep: teletype output of BEL, which moves nothing and writes nothing.
void ringBell(Viewer& viewer);

}  // namespace selfdoc
