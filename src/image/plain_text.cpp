#include "image/plain_text.h"

#include "image/markup.h"
#include "pc/cp437.h"

namespace selfdoc {

std::string plainText(const DocumentImage& image) {
    const std::span<const std::uint8_t> text = image.documentText();
    std::string out;
    for (std::int16_t line = 0; image.isRealLine(line); ++line) {
        for (std::size_t position = image.lineStart(line);;) {
            const MarkupToken token = readMarkup(text, position);
            if (token.kind == MarkupKind::LineEnd) {
                break;
            }
            if (token.kind == MarkupKind::Glyph) {
                out += cp437::utf8Glyph(token.value);
            }
            position = token.end();
        }
        out += '\n';
    }
    return out;
}

}  // namespace selfdoc
