#include "viewer/navigation.h"

#include "viewer/frame.h"
#include "viewer/window_scroll.h"

namespace selfdoc {
namespace {

// The sums are formed in int and clamped before they are stored, so a top line near the
// largest line number does not wrap round to a negative one on PgDn.
void setTopLineClamped(Viewer& viewer, int topLine) {
    const int indexCount = viewer.image.indexCount();
    if (topLine < 0 || indexCount <= kWindowRows) {
        topLine = 0;
    } else if (topLine > indexCount - kEndDistance) {
        topLine = indexCount - kEndDistance;
    }
    viewer.view.topLine = static_cast<std::int16_t>(topLine);
}

// Tells whoever shows the screen that the window's next drawing is its content moved from
// the view (topLine, columnOffset) before the command, so that a terminal can keep the rows
// and columns both views share.
void noteWindowMoved(Viewer& viewer, std::int16_t oldTopLine, std::int16_t oldColumnOffset) {
    viewer.console.noteMoved(oldTopLine - viewer.view.topLine,
                             oldColumnOffset - viewer.view.columnOffset, kFirstWindowRow, 0,
                             kLastWindowRow, kScreenColumns - 1);
}

}  // namespace

Reentry scrollLeft(Viewer& viewer) {
    std::int16_t& offset = viewer.view.columnOffset;
    const std::int16_t old = offset;
    offset = offset < kSideStep ? 0 : static_cast<std::int16_t>(offset - kSideStep);
    noteWindowMoved(viewer, viewer.view.topLine, old);
    return Reentry::FullRedraw;
}

Reentry scrollRight(Viewer& viewer) {
    std::int16_t& offset = viewer.view.columnOffset;
    const std::int16_t old = offset;
    offset = offset >= kMaxColumnOffset - kSideStep ? kMaxColumnOffset
                                                    : static_cast<std::int16_t>(offset + kSideStep);
    noteWindowMoved(viewer, viewer.view.topLine, old);
    return Reentry::FullRedraw;
}

Reentry goToTop(Viewer& viewer) {
    const ViewState old = viewer.view;
    viewer.view.columnOffset = 0;
    viewer.view.topLine = 0;
    noteWindowMoved(viewer, old.topLine, old.columnOffset);
    return Reentry::InitialColourCheck;
}

Reentry goToEnd(Viewer& viewer) {
    const ViewState old = viewer.view;
    viewer.view.columnOffset = 0;
    setTopLineClamped(viewer, viewer.image.indexCount() - kEndDistance);
    noteWindowMoved(viewer, old.topLine, old.columnOffset);
    return Reentry::FullRedraw;
}

namespace {

// Moves the top line `lines` up, clamped; at line 0 nothing is drawn, not even the status row.
Reentry moveUp(Viewer& viewer, int lines) {
    if (viewer.view.topLine == 0) {
        return Reentry::KeyWait;
    }
    const std::int16_t old = viewer.view.topLine;
    setTopLineClamped(viewer, viewer.view.topLine - lines);
    noteWindowMoved(viewer, old, viewer.view.columnOffset);
    return Reentry::FullRedraw;
}

// Moves the top line `lines` down, clamped; full redraw even when it did not move.
Reentry moveDown(Viewer& viewer, int lines) {
    const std::int16_t old = viewer.view.topLine;
    setTopLineClamped(viewer, viewer.view.topLine + lines);
    noteWindowMoved(viewer, old, viewer.view.columnOffset);
    return Reentry::FullRedraw;
}

}  // namespace

Reentry pageUp(Viewer& viewer) {
    return moveUp(viewer, kPageStep);
}

Reentry pageDown(Viewer& viewer) {
    return moveDown(viewer, kPageStep);
}

Reentry halfPageUp(Viewer& viewer) {
    return moveUp(viewer, kHalfPageStep);
}

Reentry halfPageDown(Viewer& viewer) {
    return moveDown(viewer, kHalfPageStep);
}

Reentry lineUp(Viewer& viewer) {
    ViewState& view = viewer.view;
    if (view.topLine == 0) {
        return Reentry::KeyWait;
    }
    --view.topLine;
    scrollWindowDown(viewer);
    drawWindowLine(viewer, kFirstWindowRow, view.topLine);
    return Reentry::StatusRedraw;
}

Reentry lineDown(Viewer& viewer) {
    ViewState& view = viewer.view;
    const std::int16_t indexCount = viewer.image.indexCount();
    if (indexCount <= kWindowRows || view.topLine >= indexCount - kEndDistance) {
        return Reentry::StatusRedraw;
    }
    ++view.topLine;
    scrollWindowUp(viewer);
    drawWindowLine(viewer, kLastWindowRow,
                   static_cast<std::int16_t>(view.topLine + kWindowRows - 1));
    return Reentry::StatusRedraw;
}

Reentry quitViewer(Viewer& viewer) {
    viewer.console.scrollDown(0, kStatusRow, 0, kStatusRow, kScreenColumns - 1, kNormalAttribute);
    viewer.console.setCursor(kLastWindowRow, 0);
    return Reentry::Leave;
}

}  // namespace selfdoc
