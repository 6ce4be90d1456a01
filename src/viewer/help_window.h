// h: the help window, a box over the document window in the frame's colours. Its top edge
// names the key that opens it ("h: help"); inside stand the document's title, the top line's
// place ("line 123 of 674, 18%") and every command with its keys, in two columns, as the
// command table lists them (key_help.h). Any key closes it and does nothing else: the window
// is drawn again as it was.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

Reentry showHelp(Viewer& viewer);

}  // namespace selfdoc
