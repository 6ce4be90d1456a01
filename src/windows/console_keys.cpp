/*
 * Turns a console key event into a PC character and scan code by testing cases in a fixed order,
 * where the first that applies decides. Named keys and Alt come before the character is looked at,
 * since they give character 0 whatever the console typed.
 */
#include "windows/console_keys.h"

#include <array>
#include <cstdint>

#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// Keys that give nothing alone: Ctrl, the Shifts, Alt, CapsLock, NumLock, ScrollLock and
// (enhanced) the Windows and menu keys.
constexpr std::uint16_t kSilentKeys[] = {0x1D, 0x2A, 0x36, 0x38, 0x3A,
                                         0x45, 0x46, 0x5B, 0x5C, 0x5D};

const ModifiedScans* namedKey(std::uint16_t scanCode) {
    for (const ModifiedScans& k : scan::kNamedKeys) {
        if (k.plain == scanCode) {
            return &k;
        }
    }
    return nullptr;
}

bool isSilent(std::uint16_t scanCode) {
    for (const std::uint16_t s : kSilentKeys) {
        if (s == scanCode) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<KeyEvent> pcKeyFor(const ConsoleKey& key) {
    // The range check also keeps the narrowing to a byte below from turning one key into another.
    if (!key.down || key.scanCode > 0xFF || isSilent(key.scanCode)) {
        return std::nullopt;
    }
    const auto code = static_cast<std::uint8_t>(key.scanCode);
    const bool alt = (key.controlState & keystate::kAlt) != 0;
    const bool ctrl = (key.controlState & keystate::kCtrl) != 0;
    const bool shift = (key.controlState & keystate::kShift) != 0;
    const bool enhanced = (key.controlState & keystate::kEnhanced) != 0;

    // Keypad 7 and Home share scan code 0x47: with character '7' and no enhanced flag the key
    // falls through and types its digit.
    if (const ModifiedScans* named = namedKey(code);
        named != nullptr && (enhanced || key.character == 0)) {
        return KeyEvent{0x00, alt     ? named->alt
                              : ctrl  ? named->ctrl
                              : shift ? named->shift
                                      : named->plain};
    }
    const bool altGr = alt && ctrl && key.character != 0;
    if (alt && !altGr) {
        // With character 0 the scan code alone tells the key, so a scan code of 0 gives none.
        return code == 0 ? std::nullopt : std::optional<KeyEvent>(KeyEvent{0x00, altScanOf(code)});
    }
    // Has to come before the character cases, which would return Tab's 0x09 as if Shift were up.
    if (code == scan::kTab && shift) {
        return keys::kShiftTab;
    }
    if (key.character == 0) {
        // Some consoles (Wine's among them) leave a control character out of the event.
        for (const KeyEvent& k : keys::kControlCharacterKeys) {
            if (k.scanCode == code && !ctrl) {
                return k;
            }
        }
        // Here character 0 is what the key itself types, not a character the console left out.
        if (ctrl && code == scanCodeOf('2')) {
            return KeyEvent{0x00, code};
        }
        return std::nullopt;
    }
    if (key.character < 0x80) {  // ASCII, and the control characters as themselves
        return KeyEvent{static_cast<std::uint8_t>(key.character), code};
    }
    // Above ASCII the two codes differ: U+00E9 is byte 0x82 in code page 437.
    const auto byte = cp437::byteFor(key.character);
    if (!byte) {
        return std::nullopt;
    }
    return KeyEvent{*byte, code};
}

}  // namespace selfdoc
