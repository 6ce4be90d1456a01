/*
 * Paints the title row and the document window, and takes a match's marks off again. drawWindow
 * passes each line from view.topLine on to drawWindowLine, which steps over the side-scrolled
 * bytes and leaves the rest to drawLine. The rows must be drawn from top to bottom, because
 * drawLine changes view.textAttribute at colour escapes and the next row starts in that colour.
 */
#include "viewer/frame.h"

#include <array>

#include "viewer/line_renderer.h"
#include "viewer/match_marks.h"
#include "viewer/search_text.h"

namespace selfdoc {

void drawFrame(Viewer& viewer) {
    ConsoleServices& console = viewer.console;
    console.scrollDown(0, kFirstWindowRow, 0, kLastWindowRow, kScreenColumns - 1,
                       viewer.view.textAttribute);
    console.setCursor(kTitleRow, 0);
    // The cursor is placed after each write, so byte k lands in column k - 1 and column 79
    // keeps what the screen held.
    for (int k = 0; k < static_cast<int>(kTitleLength); ++k) {
        console.writeCharAttr(viewer.titleText[k], kFrameAttribute, 1);
        console.setCursor(kTitleRow, k);
    }
}

void drawWindowLine(Viewer& viewer, int row, std::int16_t line, bool marked) {
    const DocumentImage& image = viewer.image;
    const std::uint16_t start = image.lineStart(line);
    std::uint16_t position = start;
    for (int skipped = 0; skipped < viewer.view.columnOffset; ++skipped) {
        // Raw bytes are counted, markup included, so a colour escape inside the skip does not
        // change the colour.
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
    // Lowered so that the marks last for one drawing: the redraw from endMatchMarks finds it false
    // and sets shown to false.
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

void endMatchMarks(Viewer& viewer) {
    FoundMatch& match = viewer.foundMatch;
    if (!match.shown) {
        return;
    }
    // Without this the top row would start in the colour the bottom row ended in.
    viewer.view.textAttribute = match.windowAttribute;
    drawWindow(viewer);
    // Where the key wait leaves it, and the prompts start from.
    viewer.console.setCursor(kStatusRow, kScreenColumns - 1);
}

void drawTextRow(ConsoleServices& console, int row,
                 const std::array<std::uint8_t, kScreenColumns>& text, std::uint8_t attribute) {
    for (int column = 0; column < kScreenColumns; ++column) {
        console.setCursor(row, column);
        console.writeCharAttr(text[column], attribute, 1);
    }
}

}  // namespace selfdoc
