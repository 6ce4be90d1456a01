// The command keys: one row a key, carrying how the key is recognised, its name, what its
// command does and the handler. A key is chosen by its scan code alone, whatever the shift
// state, unless its row also names a character code (for keys told apart by Shift). The first
// row that matches wins; every other key is dropped. Adding a key is adding a row.
//
// The rows are also the list of keys the help window and --help show (key_help.h): rows with
// the same `help` text are one command, listed on one line with their key names in table
// order, the commands in the order they first appear.
#pragma once

#include <cstdint>
#include <span>

#include "pc/console_services.h"
#include "pc/pc_keys.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

using CommandHandler = Reentry (*)(Viewer& viewer);

inline constexpr int kAnyCharacter = -1;

struct Command {
    std::uint8_t scanCode;
    int charCode;         // kAnyCharacter, or the character code the key must carry too
    const char* keyName;  // as the guide names the key: "PgDn", "T"; null: named with the row above
    const char* help;     // what the command does: "a page down"; the same pointer for its keys
    CommandHandler handler;

    bool matches(KeyEvent key) const {
        return key.scanCode == scanCode && (charCode == kAnyCharacter || key.charCode == charCode);
    }
};

extern const std::span<const Command> kCommandTable;

// The key that selects `command` as a keyboard delivers it: what the key types alone, or the
// character code the row names. The page's key bar sends these.
constexpr KeyEvent keyOf(const Command& command) {
    if (command.charCode == kAnyCharacter) {
        return keys::pressed(command.scanCode);
    }
    return {static_cast<std::uint8_t>(command.charCode), command.scanCode};
}

// The row `key` selects, or null when the key is no command.
const Command* lookUpCommand(KeyEvent key);

// Waits for a key that selects a command and answers its row; other keys are dropped.
const Command& readCommand(Viewer& viewer);

}  // namespace selfdoc
