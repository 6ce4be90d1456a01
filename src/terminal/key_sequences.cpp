#include "terminal/key_sequences.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

constexpr char kEsc = static_cast<char>(kEscCode);

// Control bytes that are keys of their own rather than Ctrl with a letter.
struct ControlKey {
    std::uint8_t byte;
    KeyEvent key;
};

// A key whose byte is its own character code.
constexpr ControlKey sentAsItself(KeyEvent key) {
    return {key.charCode, key};
}

constexpr ControlKey kControlKeys[] = {
    sentAsItself(keys::ctrl('2')),  // Ctrl+2 (Ctrl+@, Ctrl+Space)
    sentAsItself(keys::kBackspace),  sentAsItself(keys::kTab),
    sentAsItself(keys::kEnter),      sentAsItself(keys::kEsc),
    sentAsItself(keys::ctrl('\\')),  sentAsItself(keys::ctrl(']')),
    sentAsItself(keys::ctrl('6')),   sentAsItself(keys::ctrl('-')),
    {kRuboutCode, keys::kBackspace},  // Backspace as most terminals send it
};

// The cursor, editing and function keys: PC scan codes alone and with Shift, Ctrl and Alt
// (character code 0 for all), and the sequences terminals send for them.
struct KeyForms {
    char csiFinal;  // "CSI x" (when csiPlain) and "SS3 x"; "CSI 1 ; m x" when modified
    bool csiPlain;
    std::uint8_t tilde;  // "CSI n ~", modified "CSI n ; m ~"; rxvt "CSI n $", "CSI n ^", "CSI n @"
    std::uint8_t rxvtTilde;  // rxvt's own "CSI n ~" number
    char linuxF;             // Linux console "CSI [ x"
    char rxvtArrow;          // rxvt "CSI x" with Shift, "SS3 x" with Ctrl
};

// One row for each key of scan::kNamedKeys, in its order.
// clang-format off
//                         final csi  ~   rxvt~ linux rxvt arrow
constexpr KeyForms kNamedKeyForms[] = {
    /* Up    */ {'A', true,  0,  0, 0,   'a'},
    /* Down  */ {'B', true,  0,  0, 0,   'b'},
    /* Right */ {'C', true,  0,  0, 0,   'c'},
    /* Left  */ {'D', true,  0,  0, 0,   'd'},
    /* Home  */ {'H', true,  1,  7, 0,   0},
    /* End   */ {'F', true,  4,  8, 0,   0},
    /* Ins   */ {0,   false, 2,  0, 0,   0},
    /* Del   */ {0,   false, 3,  0, 0,   0},
    /* PgUp  */ {0,   false, 5,  0, 0,   0},
    /* PgDn  */ {0,   false, 6,  0, 0,   0},
    /* F1    */ {'P', false, 11, 0, 'A', 0},
    /* F2    */ {'Q', false, 12, 0, 'B', 0},
    /* F3    */ {'R', false, 13, 0, 'C', 0},
    /* F4    */ {'S', false, 14, 0, 'D', 0},
    /* F5    */ {0,   false, 15, 0, 'E', 0},
    /* F6    */ {0,   false, 17, 0, 0,   0},
    /* F7    */ {0,   false, 18, 0, 0,   0},
    /* F8    */ {0,   false, 19, 0, 0,   0},
    /* F9    */ {0,   false, 20, 0, 0,   0},
    /* F10   */ {0,   false, 21, 0, 0,   0},
};
static_assert(std::size(kNamedKeyForms) == std::size(scan::kNamedKeys));

// Each named key's scan codes beside its forms, in one row.
struct NamedKey {
    ModifiedScans scans;
    KeyForms forms;
};
constexpr auto kNamedKeyRows = [] {
    std::array<NamedKey, std::size(kNamedKeyForms)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {scan::kNamedKeys[i], kNamedKeyForms[i]};
    }
    return rows;
}();

// The keypad in application mode, "SS3 x": what its keys type with NumLock on.
struct KeypadKey {
    char final;
    KeyEvent key;
};

constexpr KeypadKey kKeypadKeys[] = {
    {'p', keypad::kDigits[0]}, {'q', keypad::kDigits[1]}, {'r', keypad::kDigits[2]},
    {'s', keypad::kDigits[3]}, {'t', keypad::kDigits[4]}, {'u', keypad::kDigits[5]},
    {'v', keypad::kDigits[6]}, {'w', keypad::kDigits[7]}, {'x', keypad::kDigits[8]},
    {'y', keypad::kDigits[9]}, {'n', keypad::kPoint},     {'l', keys::typed(',')},
    {'M', keypad::kEnter},     {'j', keypad::kStar},      {'k', keypad::kPlus},
    {'m', keypad::kMinus},     {'o', keypad::kSlash},     {'X', keys::typed('=')},
};
// clang-format on

// The scan code for xterm modifier parameter m (1 + Shift 1, Alt 2, Ctrl 4).
constexpr std::uint8_t modifiedScan(const ModifiedScans& scans, int m) {
    const int bits = m - 1;
    if (bits & 2) {
        return scans.alt;
    }
    if (bits & 4) {
        return scans.ctrl;
    }
    return scans.shift;
}

constexpr std::size_t kLongestSequence = 8;

// The bytes of one sequence, written a piece at a time.
struct Sequence {
    char bytes[kLongestSequence] = {};
    std::size_t size = 0;

    constexpr Sequence& operator<<(char c) {
        bytes[size++] = c;
        return *this;
    }
    constexpr Sequence& operator<<(int number) {  // in decimal, 1 to 99
        if (number >= 10) {
            *this << static_cast<char>('0' + number / 10);
        }
        return *this << static_cast<char>('0' + number % 10);
    }
    constexpr Sequence& operator<<(const Sequence& more) {
        for (std::size_t i = 0; i < more.size; ++i) {
            *this << more.bytes[i];
        }
        return *this;
    }
};

constexpr Sequence csi() {
    return Sequence{} << kEsc << '[';
}
constexpr Sequence ss3() {
    return Sequence{} << kEsc << 'O';
}

// Hands every row to `add(const Sequence&, KeyEvent)`. Run once when the program is compiled,
// to size the table, and once at start-up to fill it: the rows as constants would weigh
// several times this code in every program.
template <typename Add>
constexpr void describeSequences(Add&& add) {
    // The key each byte 0x00-0x7F is: characters, then Ctrl with a letter, then the others.
    std::array<KeyEvent, 0x80> single{};
    std::array<bool, 0x80> known{};
    for (const CharacterKey& k : kUsLayout) {
        for (const char c : {k.plain, k.shifted}) {
            single[static_cast<std::uint8_t>(c)] = {static_cast<std::uint8_t>(c), k.scan};
            known[static_cast<std::uint8_t>(c)] = true;
        }
        // Ctrl with a letter (the other control characters are kControlKeys): tested here
        // as a range, since this runs when the table is built.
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
        const char byte = static_cast<char>(b);
        add(Sequence{} << byte, single[b]);
        if (byte != kEsc) {
            add(Sequence{} << kEsc << byte, {0x00, altScanOf(single[b].scanCode)});
        }
    }

    for (const auto& [scans, k] : kNamedKeyRows) {
        std::array<Sequence, 4> plainForms{};
        std::size_t forms = 0;
        if (k.csiFinal != 0) {
            if (k.csiPlain) {
                plainForms[forms++] = csi() << k.csiFinal;
            }
            plainForms[forms++] = ss3() << k.csiFinal;
            for (int m = 2; m <= 8; ++m) {
                add(csi() << '1' << ';' << m << k.csiFinal, {0x00, modifiedScan(scans, m)});
            }
        }
        for (const int n : {k.tilde, k.rxvtTilde}) {
            if (n == 0) {
                continue;
            }
            plainForms[forms++] = csi() << n << '~';
            for (int m = 2; m <= 8; ++m) {
                add(csi() << n << ';' << m << '~', {0x00, modifiedScan(scans, m)});
            }
            add(csi() << n << '$', {0x00, scans.shift});
            add(csi() << n << '^', {0x00, scans.ctrl});
            add(csi() << n << '@', {0x00, scans.ctrl});
        }
        if (k.linuxF != 0) {
            plainForms[forms++] = csi() << '[' << k.linuxF;
        }
        if (k.rxvtArrow != 0) {
            add(csi() << k.rxvtArrow, {0x00, scans.shift});
            add(ss3() << k.rxvtArrow, {0x00, scans.ctrl});
        }
        for (std::size_t f = 0; f < forms; ++f) {
            add(plainForms[f], {0x00, scans.plain});
            add(Sequence{} << kEsc << plainForms[f], {0x00, scans.alt});
        }
    }

    for (const KeypadKey& k : kKeypadKeys) {
        add(ss3() << k.final, k.key);
    }
    add(csi() << 'Z', keys::kShiftTab);
}

struct TableSize {
    std::size_t rows = 0;
    std::size_t bytes = 0;
};

constexpr TableSize kTableSize = [] {
    TableSize size;
    describeSequences([&size](const Sequence& sequence, KeyEvent) {
        ++size.rows;
        size.bytes += sequence.size;
    });
    return size;
}();

// The rows, and the bytes they look at, in static memory: nothing of it is stored in the
// program file.
struct SequenceTable {
    std::array<KeySequence, kTableSize.rows> rows{};
    std::array<char, kTableSize.bytes> bytes{};

    SequenceTable() {
        std::size_t row = 0;
        std::size_t used = 0;
        describeSequences([&](const Sequence& sequence, KeyEvent key) {
            char* start = bytes.data() + used;
            for (std::size_t i = 0; i < sequence.size; ++i) {
                start[i] = sequence.bytes[i];
            }
            used += sequence.size;
            rows[row++] = {{start, sequence.size}, key};
        });
    }
};

}  // namespace

std::span<const KeySequence> keySequences() {
    static const SequenceTable table;
    return table.rows;
}

}  // namespace selfdoc
