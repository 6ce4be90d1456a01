// Console key events as the PC keyboard delivers them. The console already gives each key's
// PC scan code and the character it types; what is left is what the PC keyboard BIOS does
// with the modifiers (a US layout, as on the terminal):
//   - the cursor, editing and function keys give character 0 and their own scan codes
//     with Shift, Ctrl and Alt, Alt taking precedence over Ctrl over Shift;
//   - Alt with a character key gives character 0 and the key's scan code (Alt with the
//     digit row, '-' and '=' the PC's 0x78-0x83), except where Ctrl+Alt is AltGr typing a
//     character;
//   - Esc, Backspace, Tab and Enter type their control characters even where the console
//     leaves them out;
//   - Shift+Tab gives character 0;
//   - the keypad's keys type their digits when the console says they do (NumLock);
//   - every other character goes as its code page 437 byte with the key's scan code.
// Releases, the modifier and lock keys alone and characters code page 437 cannot show give
// no key.
#pragma once

#include <optional>

#include "pc/console_services.h"
#include "windows/console_host.h"

namespace selfdoc {

std::optional<KeyEvent> pcKeyFor(const ConsoleKey& key);

}  // namespace selfdoc
