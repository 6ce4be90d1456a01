// The viewer's one run: start-up, then the command loop until Esc.
//
// The loop has four entry points that fall through into one another: the initial-colour
// check, the full redraw (frame and window), the status redraw and the key wait. Each handler
// names the point at which the loop goes on and never calls back into it.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

void runViewer(Viewer& viewer);
// The same from `topLine` and `columnOffset` (a view an earlier run ended with), kept within
// the document: the top line at most its end entry, the offset not negative.
void runViewerAt(Viewer& viewer, std::int16_t topLine, std::int16_t columnOffset);

// The command loop entered at `from` with the view as it stands; returns after Esc. runViewer
// enters it at the initial-colour check with topLine 0.
void runCommandLoop(Viewer& viewer, Reentry from);

}  // namespace selfdoc
