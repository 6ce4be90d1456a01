#include "terminal/key_sequences.h"

#include <array>
#include <cstdint>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

constexpr char kEsc = static_cast<char>(kEscByte);

// Control bytes that are keys of their own rather than Ctrl with a letter.
struct ControlKey {
    std::uint8_t byte;
    KeyEvent key;
};

constexpr std::array<ControlKey, 10> kControlKeys = {{
    {0x00, {0x00, scanCodeOf('2')}},  // Ctrl+2 (Ctrl+@, Ctrl+Space)
    {kBackspaceCode, keys::kBackspace},
    {kTabCode, keys::kTab},
    {kEnterCode, keys::kEnter},
    {kEscCode, keys::kEsc},
    {0x1C, {0x1C, scanCodeOf('\\')}},  // Ctrl+Backslash
    {0x1D, {0x1D, scanCodeOf(']')}},   // Ctrl+]
    {0x1E, {0x1E, scanCodeOf('6')}},   // Ctrl+6
    {0x1F, {0x1F, scanCodeOf('-')}},   // Ctrl+-
    {0x7F, keys::kBackspace},          // Backspace as most terminals send it
}};

// The cursor, editing and function keys: PC scan codes alone and with Shift, Ctrl and Alt
// (character code 0 for all), and the sequences terminals send for them.
struct NamedKey {
    ModifiedScans scans;
    char csiFinal;  // "CSI x" (when csiPlain) and "SS3 x"; "CSI 1 ; m x" when modified
    bool csiPlain;
    int tilde;       // "CSI n ~", modified "CSI n ; m ~"; rxvt "CSI n $", "CSI n ^", "CSI n @"
    int rxvtTilde;   // rxvt's own "CSI n ~" number
    char linuxF;     // Linux console "CSI [ x"
    char rxvtArrow;  // rxvt "CSI x" with Shift, "SS3 x" with Ctrl
};

// clang-format off
//                                  final csi  ~   rxvt~ linux rxvt arrow
constexpr std::array<NamedKey, 20> kNamedKeys = {{
    {scan::kUpKey,          'A', true,  0,  0, 0,   'a'},
    {scan::kDownKey,        'B', true,  0,  0, 0,   'b'},
    {scan::kRightKey,       'C', true,  0,  0, 0,   'c'},
    {scan::kLeftKey,        'D', true,  0,  0, 0,   'd'},
    {scan::kHomeKey,        'H', true,  1,  7, 0,   0},
    {scan::kEndKey,         'F', true,  4,  8, 0,   0},
    {scan::kInsKey,         0,   false, 2,  0, 0,   0},
    {scan::kDelKey,         0,   false, 3,  0, 0,   0},
    {scan::kPgUpKey,        0,   false, 5,  0, 0,   0},
    {scan::kPgDnKey,        0,   false, 6,  0, 0,   0},
    {scan::kFunctionKeys[0], 'P', false, 11, 0, 'A', 0},
    {scan::kFunctionKeys[1], 'Q', false, 12, 0, 'B', 0},
    {scan::kFunctionKeys[2], 'R', false, 13, 0, 'C', 0},
    {scan::kFunctionKeys[3], 'S', false, 14, 0, 'D', 0},
    {scan::kFunctionKeys[4], 0,   false, 15, 0, 'E', 0},
    {scan::kFunctionKeys[5], 0,   false, 17, 0, 0,   0},
    {scan::kFunctionKeys[6], 0,   false, 18, 0, 0,   0},
    {scan::kFunctionKeys[7], 0,   false, 19, 0, 0,   0},
    {scan::kFunctionKeys[8], 0,   false, 20, 0, 0,   0},
    {scan::kFunctionKeys[9], 0,   false, 21, 0, 0,   0},
}};

// The keypad in application mode, "SS3 x": what its keys type with NumLock on.
struct KeypadKey {
    char final;
    KeyEvent key;
};

constexpr std::array<KeypadKey, 18> kKeypadKeys = {{
    {'p', {'0', scan::kIns}},      {'q', {'1', scan::kEnd}},       {'r', {'2', scan::kDown}},
    {'s', {'3', scan::kPgDn}},     {'t', {'4', scan::kLeft}},      {'u', {'5', scan::kKeypad5}},
    {'v', {'6', scan::kRight}},    {'w', {'7', scan::kHome}},      {'x', {'8', scan::kUp}},
    {'y', {'9', scan::kPgUp}},     {'n', {'.', scan::kDel}},       {'l', {',', scanCodeOf(',')}},
    {'M', keys::kEnter},           {'j', {'*', scan::kKeypadStar}}, {'k', {'+', scan::kKeypadPlus}},
    {'m', {'-', scan::kKeypadMinus}}, {'o', {'/', scanCodeOf('/')}}, {'X', {'=', scanCodeOf('=')}},
}};
// clang-format on

// The scan code for xterm modifier parameter m (1 + Shift 1, Alt 2, Ctrl 4).
std::uint8_t modifiedScan(const NamedKey& key, int m) {
    const int bits = m - 1;
    if (bits & 2) {
        return key.scans.alt;
    }
    if (bits & 4) {
        return key.scans.ctrl;
    }
    return key.scans.shift;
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
    for (const CharacterKey& k : kUsLayout) {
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
                {std::string{kEsc, static_cast<char>(b)}, {0x00, altScanOf(single[b].scanCode)}});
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
            rows.push_back({csi(number + "$"), {0x00, k.scans.shift}});
            rows.push_back({csi(number + "^"), {0x00, k.scans.ctrl}});
            rows.push_back({csi(number + "@"), {0x00, k.scans.ctrl}});
        }
        if (k.linuxF != 0) {
            plainForms.push_back(csi(std::string{'[', k.linuxF}));
        }
        if (k.rxvtArrow != 0) {
            rows.push_back({csi(std::string(1, k.rxvtArrow)), {0x00, k.scans.shift}});
            rows.push_back({ss3(k.rxvtArrow), {0x00, k.scans.ctrl}});
        }
        for (const std::string& form : plainForms) {
            rows.push_back({form, {0x00, k.scans.plain}});
            rows.push_back({std::string(1, kEsc) + form, {0x00, k.scans.alt}});
        }
    }

    for (const KeypadKey& k : kKeypadKeys) {
        rows.push_back({ss3(k.final), k.key});
    }
    rows.push_back({csi("Z"), keys::kShiftTab});
    return rows;
}

}  // namespace

const std::vector<KeySequence>& keySequences() {
    static const std::vector<KeySequence> table = buildSequences();
    return table;
}

}  // namespace selfdoc
