// A message on the status row where the reader would otherwise be left guessing. It is drawn
// over the whole row in the status row's attribute and stays until the next key: the key wait
// puts the status row back before that key does anything. The window is not touched.
//
// A handler that shows one goes on at the key wait, so that no redraw removes it at once.
#pragma once

#include <string_view>

#include "viewer/viewer_state.h"

namespace selfdoc {

// Shows `text` (code page 437 bytes; what passes column 79 is cut) and leaves the cursor at
// row 24, column 79, where the key wait expects it.
void showStatusMessage(Viewer& viewer, std::string_view text);

// Called with each key the command loop reads: a message shown is replaced by the status row.
void endStatusMessage(Viewer& viewer);

// The PC's beep: teletype output of BEL, which moves nothing and writes nothing.
void ringBell(Viewer& viewer);

}  // namespace selfdoc
