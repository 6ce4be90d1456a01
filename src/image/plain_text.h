// The document as plain UTF-8 text, for a backend whose output is not a screen: each line as
// the viewer shows it, whole (not cut at 80 columns) and without colours, then LF. Colour
// escapes and markers are hidden, "~~" is one tilde, a lone or broken tilde shows as the
// line renderer shows it. Every byte is its code page 437 glyph.
#pragma once

#include <string>
#include <string_view>

#include "image/document_image.h"
#include "image/markup.h"
#include "pc/cp437.h"

namespace selfdoc {

// Hands the plain text to `glyph` one code page 437 byte at a time and calls `lineEnd` after
// each line, for a backend that writes the bytes themselves (DOS).
template <typename Glyph, typename LineEnd>
void forEachPlainTextGlyph(const DocumentImage& image, Glyph&& glyph, LineEnd&& lineEnd) {
    const std::span<const std::uint8_t> text = image.documentText();
    for (std::int16_t line = 0; image.isRealLine(line); ++line) {
        for (std::size_t position = image.lineStart(line);;) {
            const MarkupToken token = readMarkup(text, position);
            if (token.kind == MarkupKind::LineEnd) {
                break;
            }
            if (token.kind == MarkupKind::Glyph) {
                glyph(token.value);
            }
            position = token.end();
        }
        lineEnd();
    }
}

// Hands the plain text to `put` in pieces, in order (a glyph's UTF-8 or a line's LF), for a
// backend that writes it through a buffer of its own and allocates nothing.
template <typename Put>
void forEachPlainTextPiece(const DocumentImage& image, Put&& put) {
    forEachPlainTextGlyph(
        image, [&put](std::uint8_t glyph) { put(cp437::utf8Glyph(glyph)); },
        [&put] { put(std::string_view("\n")); });
}

std::string plainText(const DocumentImage& image);

}  // namespace selfdoc
