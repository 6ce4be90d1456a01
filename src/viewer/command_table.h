// The command keys. A key's position in the KeyTable is its command's index in the
// CommandTable; F1 to F10 are recognised by range and share the last entry. Commands are
// chosen by scan code alone, whatever the shift state.
#pragma once

#include <array>
#include <cstdint>

#include "pc/pc_keys.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// Every handler takes the marker character; only the marker jump uses it.
using CommandHandler = Reentry (*)(Viewer& viewer, std::uint8_t markerChar);

struct KeyBinding {
    std::uint8_t scanCode;
    const char* keyName;
};

inline constexpr int kKeyTableLength = 13;
inline constexpr int kCommandCount = 14;
inline constexpr int kMarkerJumpIndex = 13;
inline constexpr std::uint8_t kFirstFunctionKey = scan::kF1;
inline constexpr std::uint8_t kLastFunctionKey = scan::kF10;

extern const std::array<KeyBinding, kKeyTableLength> kKeyTable;

struct Command {
    const char* name;
    CommandHandler handler;  // null while the command does not exist: its key is dropped
};

extern const std::array<Command, kCommandCount> kCommandTable;

// Adapts a handler that takes no marker character to the table's shape.
template <Reentry (*Handler)(Viewer&)>
Reentry withoutMarker(Viewer& viewer, std::uint8_t /*markerChar*/) {
    return Handler(viewer);
}

struct CommandChoice {
    int index;
    std::uint8_t markerChar;  // '1' to '9' for F1 to F9, '0' for F10
};

inline constexpr int kNoCommand = -1;

// The command a scan code selects: its KeyTable position, or kMarkerJumpIndex with the
// marker character for F1 to F10, or kNoCommand.
CommandChoice lookUpCommand(std::uint8_t scanCode);

// Waits for a key that selects a command and answers its index; other keys are dropped.
CommandChoice readCommand(Viewer& viewer);

}  // namespace selfdoc
