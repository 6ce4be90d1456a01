// The markup of the stored text, read one token at a time. Every reader of the markup (the
// line renderer, the plain-text output, the marker scan, the packer's summary) goes through
// this file, so they cannot disagree about the grammar:
//
//   ~ ~        a literal tilde: one column showing '~'
//   ~ # c      an invisible marker with character c (any byte, CR and LF included)
//   ~ h l      a colour escape: the attribute becomes 0xhl (h, l hex digits, either case)
//   ~ h x      h a hex digit, x not: only the ~ is taken and dropped; h is read next as text
//   ~ other    a lone tilde, shown; only the ~ is taken
//   CR, LF     the end of a line
//
// Every other byte is a glyph in one column, control codes included. Positions are offsets
// into the text; a position at or past its end reads as LF, so a reader always stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/pc_keys.h"

namespace selfdoc {

inline constexpr std::uint8_t kEscapeChar = 0x7E;  // '~'
inline constexpr std::uint8_t kMarkerChar = 0x23;  // '#'

enum class MarkupKind : std::uint8_t {
    Glyph,         // one column; value is the byte shown ('~' for a literal or lone tilde)
    ColourEscape,  // no column; value is the attribute it sets
    Marker,        // no column; value is the marker's character
    DroppedTilde,  // the '~' of a broken colour escape: no column, nothing shown
    LineEnd,       // value is the CR or LF read
};

struct MarkupToken {
    MarkupKind kind;
    std::size_t position;  // of the token's first byte
    std::size_t length;    // bytes the token takes
    std::uint8_t value;

    std::size_t end() const { return position + length; }
    bool operator==(const MarkupToken&) const = default;
};

// The token that starts at `position`.
MarkupToken readMarkup(std::span<const std::uint8_t> text, std::size_t position);

// `position` is the byte after a '~'. When it and the next byte are hex digits, sets
// `textAttribute` from them and answers position + 2; otherwise answers `position`.
std::size_t parseColourEscape(std::span<const std::uint8_t> text, std::size_t position,
                              std::uint8_t& textAttribute);

// The marker scan's reading, which is not the renderer's: from `position` to the line's CR,
// the next marker of any character, or nothing when the CR comes first. A marker's
// character is not taken with it: a scan that goes on after a marker resumes at its
// position + 2, so '~' '#' '~' '#' '1' holds the marker '1' at the second '~'. Only CR ends
// the line (a marker whose character is the CR ends it too), and the end of the text; LF is
// read as an ordinary byte.
std::optional<MarkupToken> nextMarker(std::span<const std::uint8_t> text, std::size_t position);
// The first marker of `value` in the line from `position` on, as a scan would find it that
// reads the byte after each other marker's '#' afresh ("~#~#1" holds "~#1" at its third byte).
std::optional<MarkupToken> nextMarkerOf(std::span<const std::uint8_t> text, std::size_t position,
                                        std::uint8_t value);

}  // namespace selfdoc
