// Messages on the status row: the next time the status row is drawn it shows the message
// instead of the key list and counters, in the status row's colours, and the time after
// that the status row is back. So a message stands until the next key's command redraws.
#pragma once

#include <initializer_list>
#include <string_view>

#include "viewer/viewer_state.h"

namespace selfdoc {

// The parts (code page 437 bytes) one after the other, cut at 80 columns.
void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts);

// Draws the pending message on the status row and forgets it; false when there is none.
bool drawStatusMessage(Viewer& viewer);

}  // namespace selfdoc
