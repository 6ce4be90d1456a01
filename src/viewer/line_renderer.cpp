/*
 * Turns one line of marked-up text into screen cells. drawLine reads token by token: a glyph takes
 * a cell, a colour escape changes view.textAttribute for what follows, and the other markup takes
 * no room. markedAttribute alters the colour of a single cell and leaves the view's own as it is.
 */
#include "viewer/line_renderer.h"

#include "viewer/match_marks.h"

namespace selfdoc {

namespace {

std::uint8_t markedAttribute(LineMarks* marks, const MarkupToken& glyph, std::uint8_t attribute) {
    if (marks == nullptr) {
        return attribute;
    }
    // Tokens are read from left to right, which gives LineMarks::at the rising positions it needs.
    switch (marks->at(static_cast<std::uint16_t>(glyph.position),
                      static_cast<std::uint16_t>(glyph.end()))) {
        case Mark::Found:
            return foundStyle(attribute);
        case Mark::Other:
            return otherMatchStyle(attribute);
        case Mark::None:
            break;
    }
    return attribute;
}

}  // namespace

void drawLine(Viewer& viewer, int renderRow, std::uint16_t position, LineMarks* marks) {
    const std::span<const std::uint8_t> text = viewer.image.documentText();
    ConsoleServices& console = viewer.console;
    int column = 0;
    console.setCursor(renderRow, column);
    for (std::size_t at = position;;) {
        const MarkupToken token = readMarkup(text, at);
        // Moved on before the switch, so that each continue below goes to the next token.
        at = token.end();
        switch (token.kind) {
            case MarkupKind::LineEnd:
                return;
            case MarkupKind::ColourEscape:
                viewer.view.textAttribute = token.value;
                continue;
            case MarkupKind::Marker:
            case MarkupKind::DroppedTilde:
                continue;
            case MarkupKind::Glyph:
                break;
        }
        console.writeCharAttr(token.value, markedAttribute(marks, token, viewer.view.textAttribute),
                              1);
        // The line ends here at 80 glyphs, so a colour escape behind the last one shown does not
        // reach the next row.
        if (++column == kScreenColumns) {
            return;
        }
        console.setCursor(renderRow, column);
    }
}

void initialColourCheck(Viewer& viewer) {
    const std::span<const std::uint8_t> text = viewer.image.documentText();
    // An escape counts here when it starts at the document's very first byte.
    if (text.empty() || text[0] != kEscapeChar) {
        return;
    }
    parseColourEscape(text, 1, viewer.view.textAttribute);
}

}  // namespace selfdoc
