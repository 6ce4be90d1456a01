#include "viewer/status_message.h"

#include "pc/pc_keys.h"
#include "viewer/frame.h"

namespace selfdoc {

void showStatusMessage(Viewer& viewer, std::initializer_list<std::string_view> parts) {
    StatusMessage& message = viewer.statusMessage;
    message.text.fill(' ');
    std::size_t at = 0;
    for (std::string_view part : parts) {
        for (char c : part) {
            if (at == message.text.size()) {
                break;
            }
            message.text[at++] = static_cast<std::uint8_t>(c);
        }
    }
    message.pending = true;
}

bool drawStatusMessage(Viewer& viewer) {
    StatusMessage& message = viewer.statusMessage;
    if (!message.pending) {
        message.shown = false;
        return false;
    }
    message.pending = false;
    message.shown = true;
    ConsoleServices& console = viewer.console;
    for (int column = 0; column < kScreenColumns; ++column) {
        console.setCursor(kStatusRow, column);
        console.writeCharAttr(message.text[column], kFrameAttribute, 1);
    }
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
