/*
 * Turns the view's position, counted from 0, into numbers counted from 1, and leaves them as a
 * pending message that the status redraw then shows.
 */
#include "viewer/place.h"

#include <algorithm>

#include "viewer/frame.h"
#include "viewer/status_row.h"

namespace selfdoc {

Place placeOf(const Viewer& viewer) {
    const int lines = viewer.image.indexCount() - 1;
    const int top = viewer.view.topLine + 1;
    // With topLine 122 and 674 lines, top is 123 and last is min(145, 674) = 145; a top past the
    // end leaves last below it.
    const int last = std::min(top + kWindowRows - 1, lines);
    return {top, last, lines, viewer.view.columnOffset + 1, last == lines};
}

int percentOf(int line, int lines) {
    // The test for no lines comes first to avoid a division by zero; 145 of 674 gives 14500 / 674
    // = 21, rounded down.
    return lines <= 0 ? 100 : std::min(line, lines) * 100 / lines;
}

Reentry showPlace(Viewer& viewer) {
    const Place place = placeOf(viewer);
    LineWriter message = startStatusMessage(viewer);
    if (place.lastLine < place.topLine) {
        message.format("Line # of #  Column #", {place.topLine, place.lines, place.column});
    } else {
        message.format("Lines #-# of # (#%)  Column #",
                       {place.topLine, place.lastLine, place.lines,
                        percentOf(place.lastLine, place.lines), place.column});
    }
    if (place.atEnd) {
        message.text("  (END)");
    }
    return Reentry::StatusRedraw;
}

}  // namespace selfdoc
