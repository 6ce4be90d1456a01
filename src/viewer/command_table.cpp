#include "viewer/command_table.h"

#include "commands/go_to_line.h"
#include "commands/marker_jump.h"
#include "viewer/command_loop.h"

namespace selfdoc {

const std::array<KeyBinding, kKeyTableLength> kKeyTable = {{
    {0x4B, "Left"},
    {0x4D, "Right"},
    {0x47, "Home"},
    {0x4F, "End"},
    {0x01, "Esc"},
    {0x49, "PgUp"},
    {0x51, "PgDn"},
    {0x50, "Down"},
    {0x48, "Up"},
    {0x14, "T"},
    {0x21, "F"},
    {0x2E, "C"},
    {0x31, "N"},
}};

const std::array<Command, kCommandCount> kCommandTable = {{
    {"scrollLeft", nullptr},
    {"scrollRight", nullptr},
    {"goToTop", nullptr},
    {"goToEnd", nullptr},
    {"quitViewer", &withoutMarker<quitViewer>},
    {"pageUp", nullptr},
    {"pageDown", nullptr},
    {"lineDown", nullptr},
    {"lineUp", nullptr},
    {"printDocument", nullptr},
    {"findText", nullptr},
    {"continueFind", nullptr},
    {"goToLine", &withoutMarker<goToLine>},
    {"markerJump", &markerJump},
}};

CommandChoice readCommand(Viewer& viewer) {
    while (true) {
        const std::uint8_t scan = viewer.console.readKey().scanCode;
        CommandChoice choice{-1, 0};
        for (int i = 0; i < kKeyTableLength; ++i) {
            if (kKeyTable[i].scanCode == scan) {
                choice.index = i;
                break;
            }
        }
        if (choice.index < 0 && scan >= kFirstFunctionKey && scan <= kLastFunctionKey) {
            choice.index = kMarkerJumpIndex;
            choice.markerChar = scan == kLastFunctionKey
                                    ? static_cast<std::uint8_t>('0')
                                    : static_cast<std::uint8_t>('1' + (scan - kFirstFunctionKey));
        }
        if (choice.index >= 0 && kCommandTable[choice.index].handler != nullptr) {
            return choice;
        }
    }
}

}  // namespace selfdoc
