/*
 * Holds one message in the viewer between the handler that writes it and the next drawing of the
 * status row. startStatusMessage makes it pending, takeStatusMessage turns pending into shown, and
 * endStatusMessage redraws the row only while a message is shown.
 */
#include "viewer/status_message.h"

#include <algorithm>

#include "pc/pc_keys.h"
#include "viewer/frame.h"

namespace selfdoc {

LineWriter startStatusMessage(Viewer& viewer, bool keepCounters) {
    StatusMessage& message = viewer.statusMessage;
    message.text.fill(' ');
    message.length = keepCounters ? kStatusCountersColumn : kScreenColumns;
    message.pending = true;
    return LineWriter({message.text.data(), message.length});
}

void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts) {
    LineWriter message = startStatusMessage(viewer);
    for (std::string_view part : parts) {
        message.text(part);
    }
}

bool takeStatusMessage(Viewer& viewer, std::array<std::uint8_t, kScreenColumns>& row) {
    StatusMessage& message = viewer.statusMessage;
    // Set before the early return, so that a drawing with nothing pending clears shown and later
    // keys cause no further redraw.
    message.shown = message.pending;
    if (!message.pending) {
        return false;
    }
    message.pending = false;
    std::copy_n(message.text.begin(), message.length, row.begin());
    return true;
}

void endStatusMessage(Viewer& viewer) {
    if (viewer.statusMessage.shown) {
        drawStatusRow(viewer);
    }
}

void ringBell(Viewer& viewer) {
    viewer.console.teletype(kBell);
}

}  // namespace selfdoc
