#include "viewer/frame.h"

#include <array>

#include "viewer/find_text.h"
#include "viewer/line_renderer.h"
#include "viewer/match_marks.h"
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
static_assert(kStatusText[kStatusCountersColumn] == 'R');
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

void drawWindowLine(Viewer& viewer, int row, std::int16_t line, bool marked) {
    const DocumentImage& image = viewer.image;
    const std::uint16_t start = image.lineStart(line);
    std::uint16_t position = start;
    for (int skipped = 0; skipped < viewer.view.columnOffset; ++skipped) {
        const std::uint8_t b = image.byteAt(position++);
        if (b == kCarriageReturn || b == kLineFeed) {
            return;
        }
    }
    if (!marked) {
        drawLine(viewer, row, position);
        return;
    }
    LineMarks marks(image, searchedBytes(storedSearchText(viewer)), viewer.foundMatch.position,
                    start, position);
    drawLine(viewer, row, position, &marks);
}

void drawWindow(Viewer& viewer) {
    FoundMatch& match = viewer.foundMatch;
    const bool marked = match.pending;
    match.pending = false;
    match.shown = marked;
    match.windowAttribute = viewer.view.textAttribute;
    std::int16_t line = viewer.view.topLine;
    for (int row = kFirstWindowRow; row <= kLastWindowRow; ++row) {
        if (!(static_cast<std::int16_t>(line + 1) < viewer.image.indexCount())) {
            return;
        }
        drawWindowLine(viewer, row, line, marked);
        ++line;
    }
}

void drawStatusRow(Viewer& viewer) {
    std::array<std::uint8_t, kScreenColumns> text = kStatusText;
    putDigits(text, kRowDigitsColumn, kRowDigits,
              static_cast<std::uint16_t>(viewer.view.topLine + 1));
    putDigits(text, kColDigitsColumn, kColDigits,
              static_cast<std::uint16_t>(viewer.view.columnOffset + 1));
    takeStatusMessage(viewer, text);
    drawTextRow(viewer.console, kStatusRow, text, kFrameAttribute);
}

void drawTextRow(ConsoleServices& console, int row,
                 const std::array<std::uint8_t, kScreenColumns>& text, std::uint8_t attribute) {
    for (int column = 0; column < kScreenColumns; ++column) {
        console.setCursor(row, column);
        console.writeCharAttr(text[column], attribute, 1);
    }
}

}  // namespace selfdoc
