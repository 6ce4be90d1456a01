// The PC keyboard as the system meets it: the control characters keys deliver (which the
// text and the teletype share), the scan codes the keyboard service reports, alone and with
// Shift, Ctrl and Alt, the US layout, and the key events built from them. Every scan code the
// system uses is named here, in hex as the PC documents them.
#pragma once

#include <array>
#include <cstdint>

#include "pc/console_services.h"

namespace selfdoc {

// Control characters.
inline constexpr std::uint8_t kCarriageReturn = 0x0D;  // Enter; the teletype's line start
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kBell = 0x07;     // the teletype beeps
inline constexpr std::uint8_t kEscCode = 0x1B;  // Esc
inline constexpr std::uint8_t kEnterCode = kCarriageReturn;
inline constexpr std::uint8_t kBackspaceCode = 0x08;
inline constexpr std::uint8_t kTabCode = 0x09;
inline constexpr std::uint8_t kRuboutCode = 0x7F;  // DEL: what Ctrl+Backspace types

namespace scan {

// Keys that type a control character.
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;

// The cursor, editing and function keys (character code 0, or 0xE0 from the grey keys).
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kPgDn = 0x51;

// Keypad keys with no cursor meaning.
inline constexpr std::uint8_t kKeypad5 = 0x4C;
inline constexpr std::uint8_t kKeypadStar = 0x37;
inline constexpr std::uint8_t kKeypadMinus = 0x4A;
inline constexpr std::uint8_t kKeypadPlus = 0x4E;

// Alt with a key of the digit row, '-' or '=' has codes of its own from here on.
inline constexpr std::uint8_t kAlt1 = 0x78;

// The key ISO keyboards have between the left Shift and Z; it types what Backslash does.
inline constexpr std::uint8_t kIsoBackslash = 0x56;

}  // namespace scan

// What the keyboard reports for one key alone and with each modifier.
struct ModifiedScans {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

namespace scan {

// clang-format off
// F1 to F10, in order.
inline constexpr std::array<ModifiedScans, 10> kFunctionKeys = {{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},
}};
inline constexpr std::uint8_t kF1 = kFunctionKeys[0].plain;  // F1 to F10 run on without a gap
inline constexpr std::uint8_t kF10 = kFunctionKeys[9].plain;

// The keys whose modified codes the PC gives: the cursor and editing keys, then F1 to F10.
inline constexpr ModifiedScans kNamedKeys[] = {
//   plain   shift   ctrl  alt
    {kUp,    kUp,    0x8D, 0x98},
    {kDown,  kDown,  0x91, 0xA0},
    {kRight, kRight, 0x74, 0x9D},
    {kLeft,  kLeft,  0x73, 0x9B},
    {kHome,  kHome,  0x77, 0x97},
    {kEnd,   kEnd,   0x75, 0x9F},
    {kIns,   kIns,   0x92, 0xA2},
    {kDel,   kDel,   0x93, 0xA3},
    {kPgUp,  kPgUp,  0x84, 0x99},
    {kPgDn,  kPgDn,  0x76, 0xA1},
    kFunctionKeys[0], kFunctionKeys[1], kFunctionKeys[2], kFunctionKeys[3], kFunctionKeys[4],
    kFunctionKeys[5], kFunctionKeys[6], kFunctionKeys[7], kFunctionKeys[8], kFunctionKeys[9],
};
// clang-format on

}  // namespace scan

// The US layout: each character key's scan code with what it types alone and with Shift.
struct CharacterKey {
    std::uint8_t scan;
    char plain;
    char shifted;
};

// clang-format off
inline constexpr CharacterKey kUsLayout[] = {
    {0x29, '`', '~'}, {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('},
    {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'},
    {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x2B, '\\', '|'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
    {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'},
    {0x28, '\'', '"'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
    {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'},
    {0x39, ' ', ' '},
};
// clang-format on

// The scan code of the key that types `c` on the US layout, alone or with Shift; 0 for none.
constexpr std::uint8_t scanCodeOf(char c) {
    for (const CharacterKey& key : kUsLayout) {
        if (key.plain == c || key.shifted == c) {
            return key.scan;
        }
    }
    return 0;
}

// The control character Ctrl gives with `key`, or -1 for none: Space gives a space, and a key
// that types one of '@' to '_', alone or with Shift, gives that character less 0x40 (Ctrl+A
// is 0x01, Ctrl+[ Esc, Ctrl+2 0x00 for '@', Ctrl+6 0x1E for '^').
constexpr int ctrlCodeOf(const CharacterKey& key) {
    constexpr auto control = [](char c) { return c >= '@' && c <= '_'; };
    if (key.plain == ' ') {
        return ' ';
    }
    if (control(key.plain)) {
        return key.plain - '@';
    }
    return control(key.shifted) ? key.shifted - '@' : -1;
}

// The scan code a PC gives with Alt and the key of `scanCode`.
constexpr std::uint8_t altScanOf(std::uint8_t scanCode) {
    constexpr std::uint8_t first = scanCodeOf('1');
    constexpr std::uint8_t last = scanCodeOf('=');
    if (scanCode >= first && scanCode <= last) {
        return static_cast<std::uint8_t>(scanCode - first + scan::kAlt1);
    }
    return scanCode;
}

// Key events as the keyboard service delivers them.
namespace keys {

inline constexpr KeyEvent kEsc{kEscCode, scan::kEsc};
inline constexpr KeyEvent kEnter{kEnterCode, scan::kEnter};
inline constexpr KeyEvent kCtrlEnter{kLineFeed, scan::kEnter};
inline constexpr KeyEvent kBackspace{kBackspaceCode, scan::kBackspace};
inline constexpr KeyEvent kCtrlBackspace{kRuboutCode, scan::kBackspace};
inline constexpr KeyEvent kTab{kTabCode, scan::kTab};
inline constexpr KeyEvent kShiftTab{0x00, scan::kTab};
inline constexpr KeyEvent kLeft{0x00, scan::kLeft};
inline constexpr KeyEvent kRight{0x00, scan::kRight};
inline constexpr KeyEvent kUp{0x00, scan::kUp};
inline constexpr KeyEvent kDown{0x00, scan::kDown};
inline constexpr KeyEvent kHome{0x00, scan::kHome};
inline constexpr KeyEvent kEnd{0x00, scan::kEnd};
inline constexpr KeyEvent kPgUp{0x00, scan::kPgUp};
inline constexpr KeyEvent kPgDn{0x00, scan::kPgDn};
inline constexpr KeyEvent kIns{0x00, scan::kIns};
inline constexpr KeyEvent kDel{0x00, scan::kDel};

// The keys that type a control character alone.
inline constexpr KeyEvent kControlCharacterKeys[] = {kEsc, kBackspace, kTab, kEnter};

// F1 to F10 for n = 1 to 10.
constexpr KeyEvent functionKey(int n) {
    return {0x00, scan::kFunctionKeys[static_cast<std::size_t>(n - 1)].plain};
}

// A character as the US keyboard delivers it: its code and its key's scan code.
constexpr KeyEvent typed(char c) {
    return {static_cast<std::uint8_t>(c), scanCodeOf(c)};
}

// Ctrl with the key that types `c` (a letter, or one of the keys ctrlCodeOf gives a control
// character for): that character and the key's scan code.
constexpr KeyEvent ctrl(char c) {
    for (const CharacterKey& key : kUsLayout) {
        if (key.plain == c || key.shifted == c) {
            return {static_cast<std::uint8_t>(ctrlCodeOf(key)), key.scan};
        }
    }
    return {};
}

// The key of `scanCode` pressed alone: what it types on the US layout, the control character
// of Esc, Enter, Backspace and Tab, or character code 0 for a key that types nothing.
constexpr KeyEvent pressed(std::uint8_t scanCode) {
    for (const CharacterKey& key : kUsLayout) {
        if (key.scan == scanCode) {
            return {static_cast<std::uint8_t>(key.plain), scanCode};
        }
    }
    for (const KeyEvent& key : kControlCharacterKeys) {
        if (key.scanCode == scanCode) {
            return key;
        }
    }
    return {0x00, scanCode};
}

}  // namespace keys

// The keypad with NumLock on: what each key types, with its scan code. With NumLock off the
// digit keys and '.' are the cursor and editing keys of the same scan codes, and 5 is none.
namespace keypad {

// By digit, '0' to '9'.
inline constexpr KeyEvent kDigits[] = {
    {'0', scan::kIns},  {'1', scan::kEnd},     {'2', scan::kDown},  {'3', scan::kPgDn},
    {'4', scan::kLeft}, {'5', scan::kKeypad5}, {'6', scan::kRight}, {'7', scan::kHome},
    {'8', scan::kUp},   {'9', scan::kPgUp},
};
inline constexpr KeyEvent kPoint{'.', scan::kDel};
inline constexpr KeyEvent kStar{'*', scan::kKeypadStar};
inline constexpr KeyEvent kMinus{'-', scan::kKeypadMinus};
inline constexpr KeyEvent kPlus{'+', scan::kKeypadPlus};
inline constexpr KeyEvent kSlash{'/', scanCodeOf('/')};  // the main '/' key's code
inline constexpr KeyEvent kEnter = keys::kEnter;

}  // namespace keypad

}  // namespace selfdoc
