#include "windows/console_keys.h"

#include <array>
#include <cstdint>

#include "pc/cp437.h"

namespace selfdoc {
namespace {

// The cursor, editing and function keys: PC scan codes alone and with Shift, Ctrl and Alt.
struct NamedKey {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
//                                 plain shift ctrl  alt
constexpr std::array<NamedKey, 20> kNamedKeys = {{
    /* Up     */ {0x48, 0x48, 0x8D, 0x98},
    /* Down   */ {0x50, 0x50, 0x91, 0xA0},
    /* Right  */ {0x4D, 0x4D, 0x74, 0x9D},
    /* Left   */ {0x4B, 0x4B, 0x73, 0x9B},
    /* Home   */ {0x47, 0x47, 0x77, 0x97},
    /* End    */ {0x4F, 0x4F, 0x75, 0x9F},
    /* Ins    */ {0x52, 0x52, 0x92, 0xA2},
    /* Del    */ {0x53, 0x53, 0x93, 0xA3},
    /* PgUp   */ {0x49, 0x49, 0x84, 0x99},
    /* PgDn   */ {0x51, 0x51, 0x76, 0xA1},
    /* F1     */ {0x3B, 0x54, 0x5E, 0x68},
    /* F2     */ {0x3C, 0x55, 0x5F, 0x69},
    /* F3     */ {0x3D, 0x56, 0x60, 0x6A},
    /* F4     */ {0x3E, 0x57, 0x61, 0x6B},
    /* F5     */ {0x3F, 0x58, 0x62, 0x6C},
    /* F6     */ {0x40, 0x59, 0x63, 0x6D},
    /* F7     */ {0x41, 0x5A, 0x64, 0x6E},
    /* F8     */ {0x42, 0x5B, 0x65, 0x6F},
    /* F9     */ {0x43, 0x5C, 0x66, 0x70},
    /* F10    */ {0x44, 0x5D, 0x67, 0x71},
}};

// Keys that give nothing alone: Ctrl, the Shifts, Alt, CapsLock, NumLock, ScrollLock and
// (enhanced) the Windows and menu keys.
constexpr std::array<std::uint16_t, 10> kSilentKeys = {
    0x1D, 0x2A, 0x36, 0x38, 0x3A, 0x45, 0x46, 0x5B, 0x5C, 0x5D};
// clang-format on

// Keys that type a control character, which some consoles (Wine's among them) leave out of
// the event.
struct ControlKey {
    std::uint8_t scan;
    std::uint8_t character;
};
constexpr std::array<ControlKey, 4> kControlKeys = {{
    {0x01, 0x1B},  // Esc
    {0x0E, 0x08},  // Backspace
    {0x0F, 0x09},  // Tab
    {0x1C, 0x0D},  // Enter
}};

constexpr std::uint8_t kTabScan = 0x0F;
constexpr std::uint8_t kCtrl2Scan = 0x03;

const NamedKey* namedKey(std::uint16_t scan) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.plain == scan) {
            return &k;
        }
    }
    return nullptr;
}

bool isSilent(std::uint16_t scan) {
    for (const std::uint16_t s : kSilentKeys) {
        if (s == scan) {
            return true;
        }
    }
    return false;
}

std::uint8_t altScan(std::uint8_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) {
        return static_cast<std::uint8_t>(scan - 0x02 + 0x78);
    }
    return scan;
}

}  // namespace

std::optional<KeyEvent> pcKeyFor(const ConsoleKey& key) {
    if (!key.down || key.scanCode > 0xFF || isSilent(key.scanCode)) {
        return std::nullopt;
    }
    const auto scan = static_cast<std::uint8_t>(key.scanCode);
    const bool alt = (key.controlState & keystate::kAlt) != 0;
    const bool ctrl = (key.controlState & keystate::kCtrl) != 0;
    const bool shift = (key.controlState & keystate::kShift) != 0;
    const bool enhanced = (key.controlState & keystate::kEnhanced) != 0;

    if (const NamedKey* named = namedKey(scan);
        named != nullptr && (enhanced || key.character == 0)) {
        const std::uint8_t code = alt     ? named->alt
                                  : ctrl  ? named->ctrl
                                  : shift ? named->shift
                                          : named->plain;
        return KeyEvent{0x00, code};
    }
    const bool altGr = alt && ctrl && key.character != 0;
    if (alt && !altGr) {
        return scan == 0 ? std::nullopt : std::optional<KeyEvent>(KeyEvent{0x00, altScan(scan)});
    }
    if (scan == kTabScan && shift) {
        return KeyEvent{0x00, kTabScan};
    }
    if (key.character == 0) {
        for (const ControlKey& k : kControlKeys) {
            if (k.scan == scan && !ctrl) {
                return KeyEvent{k.character, scan};
            }
        }
        if (ctrl && scan == kCtrl2Scan) {
            return KeyEvent{0x00, kCtrl2Scan};
        }
        return std::nullopt;
    }
    if (key.character < 0x80) {  // ASCII, and the control characters as themselves
        return KeyEvent{static_cast<std::uint8_t>(key.character), scan};
    }
    const auto byte = cp437::byteFor(key.character);
    if (!byte) {
        return std::nullopt;
    }
    return KeyEvent{*byte, scan};
}

}  // namespace selfdoc
