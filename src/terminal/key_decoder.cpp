#include "terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "base/utf8_decoder.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "terminal/key_sequences.h"

namespace selfdoc {
namespace {

KeyDecoding complete(int length, KeyEvent key) {
    return {KeyMatch::Complete, length, key};
}
KeyDecoding noMatch(int length) {
    return {KeyMatch::NoMatch, length, {}};
}
constexpr KeyDecoding kNeedMore{};

// The longest table row the bytes start with, and whether the bytes are the start of a
// longer row.
struct TableMatch {
    int length = 0;
    KeyEvent key{};
    bool longer = false;
};

TableMatch lookUp(std::span<const std::uint8_t> pending) {
    TableMatch best;
    for (const KeySequence& row : keySequences()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
        const std::size_t n = row.bytes.size();
        if (!pending.empty() && bytes[0] != pending[0]) {
            continue;  // most rows start with ESC: a quick answer for every other byte
        }
        if (n <= pending.size()) {
            if (static_cast<int>(n) > best.length &&
                std::equal(bytes, bytes + n, pending.begin())) {
                best.length = static_cast<int>(n);
                best.key = row.key;
            }
        } else if (std::equal(pending.begin(), pending.end(), bytes)) {
            best.longer = true;
        }
    }
    return best;
}

// How far an escape sequence reaches by the grammar alone.
enum class Extent { NotASequence, Incomplete, Complete };

struct SequenceExtent {
    Extent kind;
    int length = 0;
};

bool inRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) {
    return b >= low && b <= high;
}

// From `at`: parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F), a final byte.
SequenceExtent controlExtent(std::span<const std::uint8_t> p, std::size_t at) {
    while (at < p.size() && inRange(p[at], 0x30, 0x3F)) {
        ++at;
    }
    while (at < p.size() && inRange(p[at], 0x20, 0x2F)) {
        ++at;
    }
    if (at == p.size()) {
        return {Extent::Incomplete};
    }
    // A byte that cannot stand here ends the broken sequence before it.
    const bool final = inRange(p[at], 0x40, 0x7E);
    return {Extent::Complete, static_cast<int>(final ? at + 1 : at)};
}

SequenceExtent fixedExtent(std::span<const std::uint8_t> p, std::size_t length) {
    if (p.size() < length) {
        return {Extent::Incomplete};
    }
    return {Extent::Complete, static_cast<int>(length)};
}

SequenceExtent csiExtent(std::span<const std::uint8_t> p) {
    if (p.size() == 2) {
        return {Extent::Incomplete};
    }
    if (p[2] == '[') {  // Linux console function keys: "CSI [ x"
        return fixedExtent(p, 4);
    }
    if (p[2] == 'M') {  // X10 mouse report: button, column and row as raw bytes
        return fixedExtent(p, 6);
    }
    return controlExtent(p, 2);
}

// OSC, DCS, SOS, PM and APC: a string up to ST, or BEL for OSC.
SequenceExtent stringExtent(std::span<const std::uint8_t> p, bool bellEnds) {
    for (std::size_t at = 2; at < p.size(); ++at) {
        if (bellEnds && p[at] == kBell) {
            return {Extent::Complete, static_cast<int>(at + 1)};
        }
        if (p[at] == kEscCode) {
            if (at + 1 == p.size()) {
                return {Extent::Incomplete};
            }
            // Any other escape ends the string too; it is read on its own.
            return {Extent::Complete, static_cast<int>(p[at + 1] == '\\' ? at + 2 : at)};
        }
    }
    return {Extent::Incomplete};
}

SequenceExtent escapeExtent(std::span<const std::uint8_t> p) {
    switch (p[1]) {
        case '[':
            return csiExtent(p);
        case 'O':
            return controlExtent(p, 2);
        case ']':
            return stringExtent(p, true);
        case 'P':
        case 'X':
        case '^':
        case '_':
            return stringExtent(p, false);
        default:
            return {Extent::NotASequence};
    }
}

// `pending` starts with ESC and another byte.
KeyDecoding decodeEscape(std::span<const std::uint8_t> p, bool idle) {
    const TableMatch table = lookUp(p);
    const SequenceExtent extent = escapeExtent(p);
    const int size = static_cast<int>(p.size());
    // rxvt ends its Shift keys with '$', which the grammar reads as an intermediate byte.
    if (table.length > 2 && p[static_cast<std::size_t>(table.length) - 1] == '$') {
        return complete(table.length, table.key);
    }
    switch (extent.kind) {
        case Extent::Complete:
            if (table.length == extent.length) {
                return complete(table.length, table.key);
            }
            return noMatch(extent.length);
        case Extent::Incomplete:
            if (!idle) {
                return kNeedMore;
            }
            // An introducer alone is Alt with its key; a sequence cut short is dropped.
            if (table.length == size) {
                return complete(table.length, table.key);
            }
            return noMatch(size);
        case Extent::NotASequence:
            break;
    }
    if (table.longer && !idle) {
        return kNeedMore;
    }
    if (table.length >= 2) {
        return complete(table.length, table.key);
    }
    if (p[1] == kEscCode) {  // Esc, and another Esc or sequence after it
        return complete(1, keys::kEsc);
    }
    return noMatch(2);
}

KeyDecoding decodeUtf8Key(std::span<const std::uint8_t> p, bool idle) {
    // Bytes that can never begin a character are dropped one at a time.
    if (p[0] < 0xC2 || p[0] > 0xF4) {
        return noMatch(1);
    }
    const Utf8Character character = decodeUtf8(p);
    const int length = static_cast<int>(character.length);
    if (character.fault == Utf8Fault::Incomplete) {
        return idle ? noMatch(length) : kNeedMore;
    }
    const auto byte =
        character.fault == Utf8Fault::None ? cp437::byteFor(character.codePoint) : std::nullopt;
    if (!byte) {
        return noMatch(length);
    }
    return complete(length, {*byte, 0x00});
}

}  // namespace

KeyDecoding decodeKey(std::span<const std::uint8_t> pending, bool idle) {
    if (pending.empty()) {
        return kNeedMore;
    }
    if (pending[0] >= 0x80) {
        return decodeUtf8Key(pending, idle);
    }
    if (pending[0] == kEscCode && pending.size() >= 2) {
        return decodeEscape(pending, idle);
    }
    const TableMatch table = lookUp(pending);
    if (table.longer && !idle) {
        return kNeedMore;
    }
    if (table.length > 0) {
        return complete(table.length, table.key);
    }
    return noMatch(1);
}

}  // namespace selfdoc
