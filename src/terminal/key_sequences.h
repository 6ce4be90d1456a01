// The bytes terminals send for keys, and the PC key event (character code, scan code) each
// stands for, as the PC keyboard BIOS delivers it with a US layout and NumLock off.
//
// One flat table, built once from a description of each key:
//   - every byte 0x00-0x7F as a typed character or control key (0x7F and 0x08 are both
//     Backspace, 0x1B is Esc);
//   - ESC followed by one of those bytes as Alt with that key: character 0, the key's scan
//     code (Alt with a digit, '-' or '=' has the PC's own codes 0x78-0x83);
//   - cursor and editing keys and F1-F10 in the xterm CSI and SS3 forms, the VT220 "CSI n ~"
//     forms, the Linux console's "CSI [ A".."CSI [ E" and rxvt's forms; with the xterm
//     modifier parameter ";2".. ";8" (Shift, Alt, Ctrl and their combinations) as the PC's
//     modified scan codes, Alt taking precedence over Ctrl over Shift as on a PC;
//   - each unmodified cursor or function key sequence after an extra ESC as Alt with it;
//   - the keypad in application mode as the keypad's digits and operators.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pc/console_services.h"

namespace selfdoc {

struct KeySequence {
    std::string_view bytes;
    KeyEvent key;
};

// No two rows have the same bytes. Built at the first call; the rows and their bytes stay.
std::span<const KeySequence> keySequences();

}  // namespace selfdoc
