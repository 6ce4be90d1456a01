#include "viewer/frame.h"

#include <array>

#include "viewer/line_renderer.h"
#include "viewer/status_message.h"

namespace selfdoc {
namespace {

// "Esc=Quit,T=Print,F=Find,C=Cont,Keys=" then the four arrow glyphs, each followed by a comma,
// then "PgUp,PgDn,Home,End,Row=", four Row digits, ",Col=", three Col digits and a space.
constexpr std::array<std::uint8_t, kScreenColumns> makeStatusText() {
    constexpr char kText[] =
        "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,"
        "PgUp,PgDn,Home,End,Row=0000,Col=000 ";
    std::array<std::uint8_t, kScreenColumns> text{};
    for (int i = 0; i < kScreenColumns; ++i) {
        text[i] = static_cast<std::uint8_t>(kText[i]);
    }
    return text;
}

constexpr std::array<std::uint8_t, kScreenColumns> kStatusText = makeStatusText();
constexpr int kRowDigitsColumn = 67;
constexpr int kRowDigits = 4;
constexpr int kColDigitsColumn = 76;
constexpr int kColDigits = 3;

// Writes the last `digits` decimal digits of `value`, leading zeros included.
void putDigits(std::array<std::uint8_t, kScreenColumns>& text, int column, int digits,
               unsigned value) {
    for (int i = digits - 1; i >= 0; --i) {
        text[column + i] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

void drawFrame(Viewer& viewer) {
    ConsoleServices& console = viewer.console;
    console.scrollDown(0, kFirstWindowRow, 0, kLastWindowRow, kScreenColumns - 1,
                       viewer.view.textAttribute);
    console.setCursor(kTitleRow, 0);
    // The cursor is placed after each write, so byte k lands in column k - 1 and column 79
    // keeps what the screen held.
    for (int k = 0; k < kTitleLength; ++k) {
        console.writeCharAttr(viewer.titleText[k], kFrameAttribute, 1);
        console.setCursor(kTitleRow, k);
    }
}

void drawWindowLine(Viewer& viewer, int row, std::int16_t line) {
    const DocumentImage& image = viewer.image;
    std::uint16_t position = image.lineStart(line);
    for (int skipped = 0; skipped < viewer.view.columnOffset; ++skipped) {
        const std::uint8_t b = image.byteAt(position++);
        if (b == kCarriageReturn || b == kLineFeed) {
            return;
        }
    }
    drawLine(viewer, row, position);
}

void drawWindow(Viewer& viewer) {
    std::int16_t line = viewer.view.topLine;
    for (int row = kFirstWindowRow; row <= kLastWindowRow; ++row) {
        if (!(static_cast<std::int16_t>(line + 1) < viewer.image.indexCount())) {
            return;
        }
        drawWindowLine(viewer, row, line);
        ++line;
    }
}

void drawStatusRow(Viewer& viewer) {
    if (drawStatusMessage(viewer)) {
        return;
    }
    std::array<std::uint8_t, kScreenColumns> text = kStatusText;
    putDigits(text, kRowDigitsColumn, kRowDigits,
              static_cast<std::uint16_t>(viewer.view.topLine + 1));
    putDigits(text, kColDigitsColumn, kColDigits,
              static_cast<std::uint16_t>(viewer.view.columnOffset + 1));
    ConsoleServices& console = viewer.console;
    for (int column = 0; column < kScreenColumns; ++column) {
        console.setCursor(kStatusRow, column);
        console.writeCharAttr(text[column], kFrameAttribute, 1);
    }
}

}  // namespace selfdoc
