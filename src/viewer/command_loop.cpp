/*
 * Runs the viewer as a loop: each command's handler returns the point to resume from, which sets
 * how much is redrawn before the next key is read.
 */
#include "viewer/command_loop.h"

#include "viewer/command_table.h"
#include "viewer/frame.h"
#include "viewer/line_renderer.h"
#include "viewer/status_row.h"

namespace selfdoc {

void runViewer(Viewer& viewer) {
    // Only topLine is reset here; columnOffset keeps the value the viewer came with.
    viewer.view.topLine = 0;
    runCommandLoop(viewer, Reentry::InitialColourCheck);
}

void runViewerAt(Viewer& viewer, std::int16_t topLine, std::int16_t columnOffset) {
    const std::int16_t last = static_cast<std::int16_t>(viewer.image.indexCount() - 1);
    // With 100 index entries, 150 becomes 99 and -3 becomes 0; columnOffset below has no upper
    // limit.
    viewer.view.topLine = topLine < 0 ? 0 : topLine > last ? last : topLine;
    viewer.view.columnOffset = columnOffset < 0 ? 0 : columnOffset;
    runCommandLoop(viewer, Reentry::InitialColourCheck);
}

void runCommandLoop(Viewer& viewer, Reentry next) {
    while (true) {
        // Case order matters: FullRedraw falls through to the status row and then the key wait.
        switch (next) {
            case Reentry::InitialColourCheck:
                initialColourCheck(viewer);
                [[fallthrough]];
            case Reentry::FullRedraw:
                drawFrame(viewer);
                drawWindow(viewer);
                [[fallthrough]];
            case Reentry::StatusRedraw:
                drawStatusRow(viewer);
                [[fallthrough]];
            case Reentry::KeyWait:
                next = readCommand(viewer).handler(viewer);
                break;
            case Reentry::Leave:
                return;
        }
    }
}

}  // namespace selfdoc
