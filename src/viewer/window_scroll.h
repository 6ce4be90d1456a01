// Moves the content of the document window (rows 1 to 23) by one row with the screen's scroll
// service. The row freed becomes blank cells in textAttribute; row 0, row 24 and the cursor
// are left as they were.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

// Rows 2 to 23 move to rows 1 to 22; row 23 is blanked.
void scrollWindowUp(Viewer& viewer);
// Rows 1 to 22 move to rows 2 to 23; row 1 is blanked.
void scrollWindowDown(Viewer& viewer);

}  // namespace selfdoc
