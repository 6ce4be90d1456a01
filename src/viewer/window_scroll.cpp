/*
 * Scrolls the window by one row through the console, within bounds that spare the title and status
 * rows.
 */
#include "viewer/window_scroll.h"

#include "viewer/frame.h"

namespace selfdoc {

// Moves cells only: topLine and the text of the freed row are the caller's to update.
void scrollWindowUp(Viewer& viewer) {
    viewer.console.scrollUp(1, kFirstWindowRow, 0, kLastWindowRow, kScreenColumns - 1,
                            viewer.view.textAttribute);
}

void scrollWindowDown(Viewer& viewer) {
    viewer.console.scrollDown(1, kFirstWindowRow, 0, kLastWindowRow, kScreenColumns - 1,
                              viewer.view.textAttribute);
}

}  // namespace selfdoc
