/*
 * Splits stored text into tokens and searches a line for markers, keeping no state between calls.
 * readMarkup decides a token from at most three bytes, and a caller goes on from the token's
 * end(). The two marker scans run from one '~' or CR to the next and give up at the line's CR.
 * nextMarker has readMarkup judge each stop, while nextMarkerOf calls it only where no '#' follows
 * the '~'.
 */
#include "image/markup.h"

namespace selfdoc {
namespace {

// The LF past the end lets the look-ahead after a '~' in the last byte fail its tests without a
// bounds check of its own.
std::uint8_t byteAt(std::span<const std::uint8_t> text, std::size_t position) {
    return position < text.size() ? text[position] : kLineFeed;
}

bool isHexDigit(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
           (byte >= 'a' && byte <= 'f');
}

std::uint8_t hexValue(std::uint8_t digit) {
    if (digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    // Setting bit 0x20 folds upper case into lower: 'B' (0x42) becomes 'b' (0x62), giving 1 + 10 =
    // 11. Holds for hex digits only.
    return static_cast<std::uint8_t>((digit | 0x20) - 'a' + 10);
}

}  // namespace

std::size_t parseColourEscape(std::span<const std::uint8_t> text, std::size_t position,
                              std::uint8_t& textAttribute) {
    const std::uint8_t high = byteAt(text, position);
    if (!isHexDigit(high)) {
        return position;
    }
    const std::uint8_t low = byteAt(text, position + 1);
    if (!isHexDigit(low)) {
        return position;
    }
    textAttribute = static_cast<std::uint8_t>(hexValue(high) * 16 + hexValue(low));
    return position + 2;
}

MarkupToken readMarkup(std::span<const std::uint8_t> text, std::size_t position) {
    const std::uint8_t byte = byteAt(text, position);
    if (byte == kCarriageReturn || byte == kLineFeed) {
        return {MarkupKind::LineEnd, position, 1, byte};
    }
    if (byte != kEscapeChar) {
        return {MarkupKind::Glyph, position, 1, byte};
    }
    const std::uint8_t next = byteAt(text, position + 1);
    if (next == kEscapeChar) {
        return {MarkupKind::Glyph, position, 2, kEscapeChar};
    }
    if (next == kMarkerChar) {
        // A "~#" that ends the text still counts 3 bytes, so end() can lie past the size: test
        // positions with >=, not ==.
        return {MarkupKind::Marker, position, 3, byteAt(text, position + 2)};
    }
    if (isHexDigit(next)) {
        std::uint8_t attribute = 0;
        if (parseColourEscape(text, position + 1, attribute) != position + 1) {
            return {MarkupKind::ColourEscape, position, 3, attribute};
        }
        // Takes one byte, so the hex digit is read again as a glyph: "~4z" shows "4z".
        return {MarkupKind::DroppedTilde, position, 1, kEscapeChar};
    }
    return {MarkupKind::Glyph, position, 1, kEscapeChar};
}

namespace {

// The first '~' or CR at or after `position`, or the end: the bytes before it are glyphs or
// LFs, which hold no marker and end no line.
std::size_t nextTildeOrCr(std::span<const std::uint8_t> text, std::size_t position) {
    while (position < text.size() && text[position] != kEscapeChar &&
           text[position] != kCarriageReturn) {
        ++position;
    }
    return position;
}

}  // namespace

std::optional<MarkupToken> nextMarker(std::span<const std::uint8_t> text, std::size_t position) {
    while (position < text.size()) {
        position = nextTildeOrCr(text, position);
        if (position >= text.size()) {
            break;
        }
        const MarkupToken token = readMarkup(text, position);
        const bool readsCr = token.kind == MarkupKind::LineEnd || token.kind == MarkupKind::Marker;
        if (readsCr && token.value == kCarriageReturn) {
            return std::nullopt;
        }
        if (token.kind == MarkupKind::Marker) {
            return token;
        }
        // Passing the whole token matters: in "~~#1" the second '~' belongs to the literal tilde
        // and starts no marker.
        position = token.end();
    }
    return std::nullopt;
}

std::optional<MarkupToken> nextMarkerOf(std::span<const std::uint8_t> text, std::size_t position,
                                        std::uint8_t value) {
    // nextMarker's scan with the marker read in place: a scan through a line of markers
    // spends its time on them, and handing each one back costs more than reading it.
    while (true) {
        position = nextTildeOrCr(text, position);
        if (position >= text.size() || text[position] == kCarriageReturn) {
            return std::nullopt;
        }
        if (byteAt(text, position + 1) != kMarkerChar) {
            position = readMarkup(text, position).end();
            continue;
        }
        const std::uint8_t marker = byteAt(text, position + 2);
        // Tested before the comparison, so a search for CR itself finds nothing.
        if (marker == kCarriageReturn) {
            return std::nullopt;
        }
        if (marker == value) {
            return MarkupToken{MarkupKind::Marker, position, 3, marker};
        }
        // Passes "~#" but not the character, which may be the '~' of another marker: in "~#~#1"
        // the scan goes from 0 to 2.
        position += 2;
    }
}

}  // namespace selfdoc
