#include "viewer/command_table.h"

#include "viewer/command_loop.h"
#include "viewer/find_text.h"
#include "viewer/go_to_line.h"
#include "viewer/marker_jump.h"
#include "viewer/navigation.h"
#include "viewer/print_document.h"
#include "viewer/status_message.h"

namespace selfdoc {

const std::array<KeyBinding, kKeyTableLength> kKeyTable = {{
    {scan::kLeft, "Left"},
    {scan::kRight, "Right"},
    {scan::kHome, "Home"},
    {scan::kEnd, "End"},
    {scan::kEsc, "Esc"},
    {scan::kPgUp, "PgUp"},
    {scan::kPgDn, "PgDn"},
    {scan::kDown, "Down"},
    {scan::kUp, "Up"},
    {scanCodeOf('t'), "T"},
    {scanCodeOf('f'), "F"},
    {scanCodeOf('c'), "C"},
    {scanCodeOf('n'), "N"},
}};

const std::array<Command, kCommandCount> kCommandTable = {{
    {"scrollLeft", &withoutMarker<scrollLeft>},
    {"scrollRight", &withoutMarker<scrollRight>},
    {"goToTop", &withoutMarker<goToTop>},
    {"goToEnd", &withoutMarker<goToEnd>},
    {"quitViewer", &withoutMarker<quitViewer>},
    {"pageUp", &withoutMarker<pageUp>},
    {"pageDown", &withoutMarker<pageDown>},
    {"lineDown", &withoutMarker<lineDown>},
    {"lineUp", &withoutMarker<lineUp>},
    {"printDocument", &withoutMarker<printDocument>},
    {"findText", &withoutMarker<findText>},
    {"continueFind", &withoutMarker<continueFind>},
    {"goToLine", &withoutMarker<goToLine>},
    {"markerJump", &markerJump},
}};

CommandChoice lookUpCommand(std::uint8_t scanCode) {
    for (int i = 0; i < kKeyTableLength; ++i) {
        if (kKeyTable[i].scanCode == scanCode) {
            return {i, 0};
        }
    }
    if (scanCode >= kFirstFunctionKey && scanCode <= kLastFunctionKey) {
        const std::uint8_t markerChar =
            scanCode == kLastFunctionKey
                ? static_cast<std::uint8_t>('0')
                : static_cast<std::uint8_t>('1' + (scanCode - kFirstFunctionKey));
        return {kMarkerJumpIndex, markerChar};
    }
    return {kNoCommand, 0};
}

CommandChoice readCommand(Viewer& viewer) {
    while (true) {
        const KeyEvent key = viewer.console.readKey();
        endStatusMessage(viewer);
        const CommandChoice choice = lookUpCommand(key.scanCode);
        if (choice.index != kNoCommand && kCommandTable[choice.index].handler != nullptr) {
            return choice;
        }
    }
}

}  // namespace selfdoc
