// Ctrl+L: the screen sent again from nothing, for a terminal that another program wrote to.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

// Changes no cell: whoever shows the screen shows all of it again before the next key wait.
Reentry repaintScreen(Viewer& viewer);

}  // namespace selfdoc
