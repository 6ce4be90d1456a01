/*
 * Draws a text screen as one SVG string. screenSvg goes over the rows twice, first for the
 * background rectangles and then for the glyphs, because SVG paints later elements over earlier
 * ones. In a single pass, the background of the next row could cover glyph parts that reach out of
 * their cell. Both helpers gather neighbouring cells of one colour into runs to keep the picture
 * small, and append to the same string.
 */
#include "pack/screen_svg.h"

#include <cstdio>

#include "pc/cp437.h"
#include "pc/vga_palette.h"

namespace selfdoc {
namespace {

constexpr const char* kFontStack =
    "ui-monospace, 'DejaVu Sans Mono', 'Cascadia Mono', Consolas, 'Liberation Mono', "
    "'Courier New', monospace";

std::string colour(int pcColour) {
    const Rgb rgb = vgaColour(pcColour);
    // Seven characters such as #FFAA00 and the terminating zero fill the 8 bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

// Space, 0x00 and 0xFF all show an empty cell in code page 437, so only their background is drawn.
bool isBlank(std::uint8_t character) {
    return character == 0x20 || character == 0x00 || character == 0xFF;
}

// Quotes need no escape, as glyphs are put between tags and not into attributes. The bytes of a
// multi-byte UTF-8 glyph are all above 0x7F, so they pass through unchanged.
void appendEscaped(std::string& out, std::string_view glyph) {
    for (const char c : glyph) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

// The row's backgrounds, one rectangle for each run of one colour.
void appendBackgrounds(std::string& out, const TextScreen& screen, int row) {
    for (int column = 0; column < kScreenColumns;) {
        const int background = backgroundOf(screen.cell(row, column).attribute);
        // `end` is one past the run. A run over columns 5 to 14 in row 2 gives x 45, y 32 and
        // width 90, and the next run starts at column 15.
        int end = column + 1;
        while (end < kScreenColumns &&
               backgroundOf(screen.cell(row, end).attribute) == background) {
            ++end;
        }
        out += "<rect x=\"" + std::to_string(column * kSvgCellWidth) + "\" y=\"" +
               std::to_string(row * kSvgCellHeight) + "\" width=\"" +
               std::to_string((end - column) * kSvgCellWidth) + "\" height=\"" +
               std::to_string(kSvgCellHeight) + "\" fill=\"" + colour(background) + "\"/>\n";
        column = end;
    }
}

// The row's glyphs, one text for each run of one foreground, each word a tspan that starts at
// its cell and gives each of its glyphs its cell. Renderers that take only the first x of a
// list (librsvg, ImageMagick) still start every word at its cell, so no blank is lost.
void appendGlyphs(std::string& out, const TextScreen& screen, int row) {
    const auto blankAt = [&](int column) { return isBlank(screen.cell(row, column).character); };
    for (int column = 0; column < kScreenColumns;) {
        // Blanks before a run are skipped, so a row of blanks makes no text element at all.
        if (blankAt(column)) {
            ++column;
            continue;
        }
        const int foreground = foregroundOf(screen.cell(row, column).attribute);
        // In SVG, y is the baseline of the text and not its top. It is put 12 pixels down the
        // 16-pixel cell, so row 1 gets 28.
        out += "<text y=\"" + std::to_string(row * kSvgCellHeight + 12) + "\" fill=\"" +
               colour(foreground) + "\">";
        // A blank shows no foreground, so it does not end the run whatever its attribute says. The
        // run ends at the first visible glyph of another colour or at the end of the row.
        while (
            column < kScreenColumns &&
            (blankAt(column) || foregroundOf(screen.cell(row, column).attribute) == foreground)) {
            if (blankAt(column)) {
                ++column;
                continue;
            }
            std::string xs;
            std::string glyphs;
            // Moves the same `column` as the loops around it. The cell it starts on has passed
            // both tests, so it takes at least one glyph and the outer loops advance. Columns 3
            // and 4 give the list "27 36".
            for (; column < kScreenColumns && !blankAt(column) &&
                   foregroundOf(screen.cell(row, column).attribute) == foreground;
                 ++column) {
                xs += (xs.empty() ? "" : " ") + std::to_string(column * kSvgCellWidth);
                appendEscaped(glyphs, cp437::utf8Glyph(screen.cell(row, column).character));
            }
            out += "<tspan x=\"" + xs + "\">" + glyphs + "</tspan>";
        }
        out += "</text>\n";
    }
}

}  // namespace

std::string screenSvg(const TextScreen& screen) {
    const int width = kScreenColumns * kSvgCellWidth;
    const int height = kScreenRows * kSvgCellHeight;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\">\n";
    for (int row = 0; row < kScreenRows; ++row) {
        appendBackgrounds(out, screen, row);
    }
    out += "<g font-family=\"" + std::string(kFontStack) + "\" font-size=\"14\">\n";
    for (int row = 0; row < kScreenRows; ++row) {
        appendGlyphs(out, screen, row);
    }
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace selfdoc
