#include "viewer/line_renderer.h"

namespace selfdoc {
namespace {

std::uint8_t hexValue(std::uint8_t digit) {
    if (digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    return static_cast<std::uint8_t>((digit | 0x20) - 'a' + 10);
}

}  // namespace

bool isHexDigit(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
           (byte >= 'a' && byte <= 'f');
}

std::uint16_t parseColourEscape(Viewer& viewer, std::uint16_t position) {
    const DocumentImage& image = viewer.image;
    const std::uint8_t high = image.byteAt(position);
    if (!isHexDigit(high)) {
        return position;
    }
    const std::uint8_t low = image.byteAt(static_cast<std::uint16_t>(position + 1));
    if (!isHexDigit(low)) {
        return position;
    }
    viewer.view.textAttribute = static_cast<std::uint8_t>(hexValue(high) * 16 + hexValue(low));
    return static_cast<std::uint16_t>(position + 2);
}

void drawLine(Viewer& viewer, std::uint16_t position) {
    const DocumentImage& image = viewer.image;
    ConsoleServices& console = viewer.console;
    int column = 0;
    console.setCursor(viewer.view.renderRow, column);
    while (true) {
        std::uint8_t b = image.byteAt(position++);
        if (b == kCarriageReturn || b == kLineFeed) {
            return;
        }
        if (b == kEscapeChar) {
            const std::uint8_t next = image.byteAt(position);
            if (next == kMarkerChar) {
                position = static_cast<std::uint16_t>(position + 2);
                continue;
            }
            if (isHexDigit(next)) {
                position = parseColourEscape(viewer, position);
                continue;
            }
            if (next == kEscapeChar) {
                ++position;
            }
            // A literal tilde takes both bytes; a lone one leaves the next byte to be read.
        }
        console.writeCharAttr(b, viewer.view.textAttribute, 1);
        if (++column == kScreenColumns) {
            return;
        }
        console.setCursor(viewer.view.renderRow, column);
    }
}

void initialColourCheck(Viewer& viewer) {
    const DocumentImage& image = viewer.image;
    if (image.documentLength() == 0 || image.byteAt(0) != kEscapeChar) {
        return;
    }
    parseColourEscape(viewer, 1);
}

}  // namespace selfdoc
