#include "terminal/key_sequences.h"

#include <array>
#include <cstdint>

namespace selfdoc {
namespace {

constexpr char kEsc = '\x1B';

// The US layout: each key's scan code with the character it types alone and with Shift.
struct CharacterKey {
    std::uint8_t scan;
    char plain;
    char shifted;
};

// clang-format off
constexpr std::array<CharacterKey, 48> kCharacterKeys = {{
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
}};
// clang-format on

// Control bytes that are keys of their own rather than Ctrl with a letter.
struct ControlKey {
    std::uint8_t byte;
    KeyEvent key;
};

constexpr std::array<ControlKey, 10> kControlKeys = {{
    {0x00, {0x00, 0x03}},  // Ctrl+2 (Ctrl+@, Ctrl+Space)
    {0x08, {0x08, 0x0E}},  // Backspace
    {0x09, {0x09, 0x0F}},  // Tab
    {0x0D, {0x0D, 0x1C}},  // Enter
    {0x1B, {0x1B, 0x01}},  // Esc
    {0x1C, {0x1C, 0x2B}},  // Ctrl+Backslash
    {0x1D, {0x1D, 0x1B}},  // Ctrl+]
    {0x1E, {0x1E, 0x07}},  // Ctrl+6
    {0x1F, {0x1F, 0x0C}},  // Ctrl+-
    {0x7F, {0x08, 0x0E}},  // Backspace as most terminals send it
}};

// The cursor, editing and function keys: PC scan codes alone and with Shift, Ctrl and Alt
// (character code 0 for all), and the sequences terminals send for them.
struct NamedKey {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
    char csiFinal;  // "CSI x" (when csiPlain) and "SS3 x"; "CSI 1 ; m x" when modified
    bool csiPlain;
    int tilde;       // "CSI n ~", modified "CSI n ; m ~"; rxvt "CSI n $", "CSI n ^", "CSI n @"
    int rxvtTilde;   // rxvt's own "CSI n ~" number
    char linuxF;     // Linux console "CSI [ x"
    char rxvtArrow;  // rxvt "CSI x" with Shift, "SS3 x" with Ctrl
};

// clang-format off
//                          plain shift ctrl  alt   final csi  ~   rxvt~ linux rxvt arrow
constexpr std::array<NamedKey, 20> kNamedKeys = {{
    /* Up     */ {0x48, 0x48, 0x8D, 0x98, 'A', true,  0,  0, 0,   'a'},
    /* Down   */ {0x50, 0x50, 0x91, 0xA0, 'B', true,  0,  0, 0,   'b'},
    /* Right  */ {0x4D, 0x4D, 0x74, 0x9D, 'C', true,  0,  0, 0,   'c'},
    /* Left   */ {0x4B, 0x4B, 0x73, 0x9B, 'D', true,  0,  0, 0,   'd'},
    /* Home   */ {0x47, 0x47, 0x77, 0x97, 'H', true,  1,  7, 0,   0},
    /* End    */ {0x4F, 0x4F, 0x75, 0x9F, 'F', true,  4,  8, 0,   0},
    /* Ins    */ {0x52, 0x52, 0x92, 0xA2, 0,   false, 2,  0, 0,   0},
    /* Del    */ {0x53, 0x53, 0x93, 0xA3, 0,   false, 3,  0, 0,   0},
    /* PgUp   */ {0x49, 0x49, 0x84, 0x99, 0,   false, 5,  0, 0,   0},
    /* PgDn   */ {0x51, 0x51, 0x76, 0xA1, 0,   false, 6,  0, 0,   0},
    /* F1     */ {0x3B, 0x54, 0x5E, 0x68, 'P', false, 11, 0, 'A', 0},
    /* F2     */ {0x3C, 0x55, 0x5F, 0x69, 'Q', false, 12, 0, 'B', 0},
    /* F3     */ {0x3D, 0x56, 0x60, 0x6A, 'R', false, 13, 0, 'C', 0},
    /* F4     */ {0x3E, 0x57, 0x61, 0x6B, 'S', false, 14, 0, 'D', 0},
    /* F5     */ {0x3F, 0x58, 0x62, 0x6C, 0,   false, 15, 0, 'E', 0},
    /* F6     */ {0x40, 0x59, 0x63, 0x6D, 0,   false, 17, 0, 0,   0},
    /* F7     */ {0x41, 0x5A, 0x64, 0x6E, 0,   false, 18, 0, 0,   0},
    /* F8     */ {0x42, 0x5B, 0x65, 0x6F, 0,   false, 19, 0, 0,   0},
    /* F9     */ {0x43, 0x5C, 0x66, 0x70, 0,   false, 20, 0, 0,   0},
    /* F10    */ {0x44, 0x5D, 0x67, 0x71, 0,   false, 21, 0, 0,   0},
}};

// The keypad in application mode, "SS3 x": what its keys type with NumLock on.
struct KeypadKey {
    char final;
    KeyEvent key;
};

constexpr std::array<KeypadKey, 18> kKeypadKeys = {{
    {'p', {'0', 0x52}}, {'q', {'1', 0x4F}}, {'r', {'2', 0x50}}, {'s', {'3', 0x51}},
    {'t', {'4', 0x4B}}, {'u', {'5', 0x4C}}, {'v', {'6', 0x4D}}, {'w', {'7', 0x47}},
    {'x', {'8', 0x48}}, {'y', {'9', 0x49}}, {'n', {'.', 0x53}}, {'l', {',', 0x33}},
    {'M', {0x0D, 0x1C}}, {'j', {'*', 0x37}}, {'k', {'+', 0x4E}}, {'m', {'-', 0x4A}},
    {'o', {'/', 0x35}}, {'X', {'=', 0x0D}},
}};
// clang-format on

constexpr KeyEvent kShiftTab{0x00, 0x0F};

// The scan code a PC gives with Alt and the key of `scan`: the digit row has its own.
std::uint8_t altScan(std::uint8_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) {
        return static_cast<std::uint8_t>(scan - 0x02 + 0x78);
    }
    return scan;
}

// The scan code for xterm modifier parameter m (1 + Shift 1, Alt 2, Ctrl 4).
std::uint8_t modifiedScan(const NamedKey& key, int m) {
    const int bits = m - 1;
    if (bits & 2) {
        return key.alt;
    }
    if (bits & 4) {
        return key.ctrl;
    }
    return key.shift;
}

std::string csi(const std::string& body) {
    return std::string{kEsc, '['} + body;
}
std::string ss3(char final) {
    return std::string{kEsc, 'O', final};
}

std::vector<KeySequence> buildSequences() {
    std::vector<KeySequence> rows;
    // The key each byte 0x00-0x7F is: characters, then Ctrl with a letter, then the others.
    std::array<KeyEvent, 0x80> single{};
    std::array<bool, 0x80> known{};
    for (const CharacterKey& k : kCharacterKeys) {
        for (const char c : {k.plain, k.shifted}) {
            single[static_cast<std::uint8_t>(c)] = {static_cast<std::uint8_t>(c), k.scan};
            known[static_cast<std::uint8_t>(c)] = true;
        }
        if (k.plain >= 'a' && k.plain <= 'z') {
            const auto control = static_cast<std::uint8_t>(k.plain - 'a' + 1);
            single[control] = {control, k.scan};
            known[control] = true;
        }
    }
    for (const ControlKey& k : kControlKeys) {
        single[k.byte] = k.key;
        known[k.byte] = true;
    }
    for (int b = 0; b < 0x80; ++b) {
        if (!known[b]) {
            continue;
        }
        rows.push_back({std::string(1, static_cast<char>(b)), single[b]});
        if (b != kEsc) {
            rows.push_back(
                {std::string{kEsc, static_cast<char>(b)}, {0x00, altScan(single[b].scanCode)}});
        }
    }

    for (const NamedKey& k : kNamedKeys) {
        std::vector<std::string> plainForms;
        if (k.csiFinal != 0) {
            if (k.csiPlain) {
                plainForms.push_back(csi(std::string(1, k.csiFinal)));
            }
            plainForms.push_back(ss3(k.csiFinal));
            for (int m = 2; m <= 8; ++m) {
                rows.push_back(
                    {csi("1;" + std::to_string(m) + k.csiFinal), {0x00, modifiedScan(k, m)}});
            }
        }
        for (const int n : {k.tilde, k.rxvtTilde}) {
            if (n == 0) {
                continue;
            }
            const std::string number = std::to_string(n);
            plainForms.push_back(csi(number + "~"));
            for (int m = 2; m <= 8; ++m) {
                rows.push_back(
                    {csi(number + ";" + std::to_string(m) + "~"), {0x00, modifiedScan(k, m)}});
            }
            rows.push_back({csi(number + "$"), {0x00, k.shift}});
            rows.push_back({csi(number + "^"), {0x00, k.ctrl}});
            rows.push_back({csi(number + "@"), {0x00, k.ctrl}});
        }
        if (k.linuxF != 0) {
            plainForms.push_back(csi(std::string{'[', k.linuxF}));
        }
        if (k.rxvtArrow != 0) {
            rows.push_back({csi(std::string(1, k.rxvtArrow)), {0x00, k.shift}});
            rows.push_back({ss3(k.rxvtArrow), {0x00, k.ctrl}});
        }
        for (const std::string& form : plainForms) {
            rows.push_back({form, {0x00, k.plain}});
            rows.push_back({std::string(1, kEsc) + form, {0x00, k.alt}});
        }
    }

    for (const KeypadKey& k : kKeypadKeys) {
        rows.push_back({ss3(k.final), k.key});
    }
    rows.push_back({csi("Z"), kShiftTab});
    return rows;
}

}  // namespace

const std::vector<KeySequence>& keySequences() {
    static const std::vector<KeySequence> table = buildSequences();
    return table;
}

}  // namespace selfdoc
