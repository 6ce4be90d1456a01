#include "viewer/status_message.h"

#include "viewer/frame.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kBell = 0x07;
constexpr int kMessageColumns = kScreenColumns - 1;  // column 79 stays blank, under the cursor

}  // namespace

void showStatusMessage(Viewer& viewer, std::string_view text) {
    ConsoleServices& console = viewer.console;
    for (int column = 0; column < kScreenColumns; ++column) {
        const bool inText =
            column < kMessageColumns && static_cast<std::size_t>(column) < text.size();
        console.setCursor(kStatusRow, column);
        console.writeCharAttr(
            inText ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(column)]) : ' ',
            kFrameAttribute, 1);
    }
    console.setCursor(kStatusRow, kScreenColumns - 1);
    viewer.statusMessageShown = true;
}

void endStatusMessage(Viewer& viewer) {
    if (viewer.statusMessageShown) {
        viewer.statusMessageShown = false;
        drawStatusRow(viewer);
    }
}

void ringBell(Viewer& viewer) {
    viewer.console.teletype(kBell);
}

}  // namespace selfdoc
