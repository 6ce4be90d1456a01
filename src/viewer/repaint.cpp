/*
 * Has the console repaint in full, then waits without redrawing anything.
 */
#include "viewer/repaint.h"

namespace selfdoc {

Reentry repaintScreen(Viewer& viewer) {
    viewer.console.repaintInFull();
    return Reentry::KeyWait;
}

}  // namespace selfdoc
