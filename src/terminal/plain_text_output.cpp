#include "terminal/plain_text_output.h"

#include <unistd.h>

#include <cerrno>

#include "pc/cp437.h"
#include "pc/write_all.h"
#include "viewer/line_renderer.h"

namespace selfdoc {
namespace {

// One line from `position`, as drawLine reads it.
void appendLine(const DocumentImage& image, std::uint32_t position, std::string& out) {
    const std::uint32_t end = image.documentLength();
    auto at = [&](std::uint32_t p) -> std::uint8_t {
        return p < end ? image.byteAt(static_cast<std::uint16_t>(p)) : kLineFeed;
    };
    while (position < end) {
        const std::uint8_t b = at(position++);
        if (b == kCarriageReturn || b == kLineFeed) {
            return;
        }
        if (b == kEscapeChar) {
            const std::uint8_t next = at(position);
            if (next == kMarkerChar) {
                position += 2;
                continue;
            }
            if (isHexDigit(next)) {
                if (isHexDigit(at(position + 1))) {
                    position += 2;
                }
                continue;  // a broken escape drops the tilde and reads the digit as text
            }
            if (next == kEscapeChar) {
                ++position;
            }
        }
        out += cp437::utf8Glyph(b);
    }
}

}  // namespace

std::string plainText(const DocumentImage& image) {
    std::string out;
    for (std::int16_t line = 0; image.isRealLine(line); ++line) {
        appendLine(image, image.lineStart(line), out);
        out += '\n';
    }
    return out;
}

bool writePlainText(const DocumentImage& image, int fd) {
    const std::string text = plainText(image);
    return writeAll(fd, text.data(), text.size());
}

}  // namespace selfdoc
