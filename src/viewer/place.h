// Where the view stands in the document: `=` and Ctrl+G say it on the status row until the
// next key ("Lines 123-145 of 674 (21%)  Column 41", then "  (END)" when the last line is in
// view), and the help window says it of the top line ("line 123 of 674, 18%").
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

struct Place {
    int topLine;   // counted from 1
    int lastLine;  // the last line in view, counted from 1; below topLine when none is
    int lines;     // in the document
    int column;    // the first column in view, counted from 1
    bool atEnd;    // the last line is in view, or the document has none
};

Place placeOf(const Viewer& viewer);

// `line` as a whole percentage of `lines`, at most 100; 100 for a document without lines.
int percentOf(int line, int lines);

// Shows the place on the status row and leaves the window as it is.
Reentry showPlace(Viewer& viewer);

}  // namespace selfdoc
