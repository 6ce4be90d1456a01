/*
 * Turns pictures of a DOS text screen into characters and attributes, and back into pictures. It
 * starts with learn, which takes the font and the sixteen colours from a picture of a calibration
 * screen and gives a reader only if that picture passes its checks. The reader then works cell by
 * cell on palette indices: pixelsOf reduces a picture's cell to them and drawn produces them for a
 * known cell. Comparing with an expected screen sets these two side by side, while reading an
 * unknown picture searches the learned glyphs. Both allow for a cursor that covers part of a cell.
 */
#include "support/dos_screen_reader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace selfdoc::testing {
namespace {

// On the calibration screen character c stands in row c / kCellsAcross, column c % kCellsAcross.
constexpr int kCellsAcross = ScreenPicture::kWidth / DosScreenReader::kCellWidth;
// One past the last palette index, so it can never equal a colour that drawn produces.
constexpr std::uint8_t kUnknownColour = 16;
// Colour 7 on colour 0, the attribute in which the calibration screen shows its characters.
constexpr std::uint8_t kCalibrationAttribute = 0x07;
// In these two rows column n shows colour n over its whole cell, once as a background and once as
// a foreground.
constexpr int kBackgroundRow = 5;
constexpr int kForegroundRow = 6;

// Gives 0xRRGGBB and leaves out the alpha byte. There is no bounds check, so the picture must have
// its full size, which learn verifies before its first call.
std::uint32_t colourAt(const ScreenPicture& picture, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * ScreenPicture::kWidth + x) * 4;
    return std::uint32_t{picture.rgba[at]} << 16 | std::uint32_t{picture.rgba[at + 1]} << 8 |
           picture.rgba[at + 2];
}

// The one colour a whole cell of the picture has, or nothing.
std::optional<std::uint32_t> plainColour(const ScreenPicture& picture, int row, int column) {
    const int left = column * DosScreenReader::kCellWidth;
    const int top = row * DosScreenReader::kCellHeight;
    const std::uint32_t first = colourAt(picture, left, top);
    for (int y = top; y < top + DosScreenReader::kCellHeight; ++y) {
        for (int x = left; x < left + DosScreenReader::kCellWidth; ++x) {
            if (colourAt(picture, x, y) != first) {
                return std::nullopt;
            }
        }
    }
    return first;
}

// Printable ASCII is shown as itself, such as 'A' 0x1F, and other codes in hex, such as 0xDB 0x07.
std::string describe(const Cell& cell) {
    char text[24];
    if (cell.character >= 0x20 && cell.character < 0x7F) {
        std::snprintf(text, sizeof text, "'%c' 0x%02X", cell.character, cell.attribute);
    } else {
        std::snprintf(text, sizeof text, "0x%02X 0x%02X", cell.character, cell.attribute);
    }
    return text;
}

}  // namespace

DosScreenReader::DosScreenReader(const std::array<Glyph, 256>& glyphs,
                                 const std::array<std::uint32_t, 16>& palette)
    : glyphs_(glyphs), palette_(palette) {}

// Returns nothing for a picture that is not the calibration screen, so it can be tried on pictures
// taken before that screen is up.
std::optional<DosScreenReader> DosScreenReader::learn(const ScreenPicture& picture) {
    if (picture.rgba.size() != std::size_t{ScreenPicture::kWidth} * ScreenPicture::kHeight * 4) {
        return std::nullopt;
    }
    // The two colour rows must agree and hold sixteen different colours.
    std::array<std::uint32_t, 16> palette{};
    for (int colour = 0; colour < 16; ++colour) {
        const auto back = plainColour(picture, kBackgroundRow, colour);
        const auto fore = plainColour(picture, kForegroundRow, colour);
        // Searches the colours found so far. A repeated colour is refused because pixelsOf could
        // not tell which of the two indices a pixel stands for.
        if (!back || !fore || *back != *fore ||
            std::find(palette.begin(), palette.begin() + colour, *back) !=
                palette.begin() + colour) {
            return std::nullopt;
        }
        palette[colour] = *back;
    }
    // With attribute 0x07 the high half gives palette[0] as background and the low half gives
    // palette[7] as foreground.
    const std::uint32_t background = palette[kCalibrationAttribute >> 4];
    const std::uint32_t foreground = palette[kCalibrationAttribute & 0x0F];
    std::array<Glyph, 256> glyphs{};
    for (int character = 0; character < 256; ++character) {
        const int left = (character % kCellsAcross) * kCellWidth;
        const int top = (character / kCellsAcross) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y) {
            std::uint8_t bits = 0;
            for (int x = 0; x < kCellWidth; ++x) {
                const std::uint32_t colour = colourAt(picture, left + x, top + y);
                // A third colour inside a character means the picture shows something else, so the
                // whole attempt ends here.
                if (colour != foreground && colour != background) {
                    return std::nullopt;
                }
                // The leftmost pixel ends up in the highest bit; drawn and readCell rely on the
                // same order.
                bits = static_cast<std::uint8_t>(bits << 1 | (colour == foreground ? 1 : 0));
            }
            glyphs[character][y] = bits;
        }
    }
    // A blank and a full block where the calibration screen has them, and glyphs enough to
    // tell the characters apart, or this was not the calibration screen.
    const Glyph blank{};
    Glyph full;
    full.fill(0xFF);
    // Sorted because std::unique removes only neighbouring duplicates. Characters may share a
    // shape, so fewer than 256 different glyphs are accepted.
    std::vector<Glyph> distinct(glyphs.begin(), glyphs.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (glyphs[0x20] != blank || glyphs[0xDB] != full || distinct.size() < 200) {
        return std::nullopt;
    }
    return DosScreenReader(glyphs, palette);
}

// Colours must match the palette exactly; a pixel of another colour becomes kUnknownColour, which
// makes readCell give up on the cell and can never match a drawn one.
DosScreenReader::CellPixels DosScreenReader::pixelsOf(const ScreenPicture& picture, int row,
                                                      int column) const {
    CellPixels pixels{};
    for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
            const std::uint32_t colour =
                colourAt(picture, column * kCellWidth + x, row * kCellHeight + y);
            const auto found = std::find(palette_.begin(), palette_.end(), colour);
            pixels[y * kCellWidth + x] = found == palette_.end()
                                             ? kUnknownColour
                                             : static_cast<std::uint8_t>(found - palette_.begin());
        }
    }
    return pixels;
}

// The low half of the attribute colours the set bits and the high half the others: 0x1F gives
// index 15 on index 1. The high half is used whole, so all sixteen colours can be backgrounds.
DosScreenReader::CellPixels DosScreenReader::drawn(const Cell& cell) const {
    CellPixels pixels{};
    const Glyph& glyph = glyphs_[cell.character];
    for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
            const bool on = (glyph[y] >> (kCellWidth - 1 - x) & 1) != 0;
            pixels[y * kCellWidth + x] =
                static_cast<std::uint8_t>(on ? cell.attribute & 0x0F : cell.attribute >> 4);
        }
    }
    return pixels;
}

// True if the cell differs from its plain drawing just by a cursor: the differing pixel rows must
// lie next to each other and be wholly in the foreground colour. Differences in rows 6 and 7 pass,
// but in rows 5 and 7 with row 6 as expected they do not.
bool DosScreenReader::drawsUnderTheCursor(const CellPixels& shown, const Cell& cell) const {
    const CellPixels expected = drawn(cell);
    const std::uint8_t fore = cell.attribute & 0x0F;
    int first = -1;
    int last = -1;
    for (int y = 0; y < kCellHeight; ++y) {
        const auto start = static_cast<std::ptrdiff_t>(y) * kCellWidth;
        const auto shownRow = shown.begin() + start;
        if (std::equal(shownRow, shownRow + kCellWidth, expected.begin() + start)) {
            continue;
        }
        if (std::count(shownRow, shownRow + kCellWidth, fore) != kCellWidth ||
            (last >= 0 && last != y - 1)) {
            return false;
        }
        first = first < 0 ? y : first;
        last = y;
    }
    // With no differing row there is no cursor to see, and the answer is false.
    return first >= 0;
}

// Finds a character and attribute that would draw these pixels. Cells with an unknown colour, with
// more than two colours or with no fitting glyph give 0x00 0x00, the same value as a cell wholly
// in colour 0.
Cell DosScreenReader::readCell(const CellPixels& pixels) const {
    const std::uint8_t first = pixels[0];
    std::uint8_t second = first;
    for (const std::uint8_t colour : pixels) {
        // While second equals first, one colour has been seen so far; once they differ, any
        // further colour ends the reading.
        if (colour == kUnknownColour || (colour != first && second != first && colour != second)) {
            return {0x00, 0x00};
        }
        second = colour == first ? second : colour;
    }
    // One colour says nothing about the character, so the cell reads as 0x00 on that background:
    // colour 1 gives attribute 0x10.
    if (second == first) {
        return {0x00, static_cast<std::uint8_t>(first << 4)};
    }
    // Either colour may be the foreground: the lowest character that draws the cell wins.
    std::optional<Cell> best;
    // For colours 15 and 1 this tries 0x1F and then 0xF1 or the reverse, depending on the corner
    // pixel. The second try looks for the inverted shape.
    for (const auto& [fore, back] : {std::pair{first, second}, std::pair{second, first}}) {
        Glyph glyph{};
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                glyph[y] = static_cast<std::uint8_t>(glyph[y] << 1 |
                                                     (pixels[y * kCellWidth + x] == fore ? 1 : 0));
            }
        }
        // The search runs upwards, so characters that share a shape read as the lowest of them.
        // Without a match the index would be 256 and wrap to 0, which is why the cell is used only
        // after the check against end().
        const auto found = std::find(glyphs_.begin(), glyphs_.end(), glyph);
        const Cell cell{static_cast<std::uint8_t>(found - glyphs_.begin()),
                        static_cast<std::uint8_t>(back << 4 | fore)};
        if (found != glyphs_.end() &&
            (!best || cell.character < best->character ||
             (cell.character == best->character && cell.attribute < best->attribute))) {
            best = cell;
        }
    }
    if (best) {
        return *best;
    }
    // No glyph draws it: the cursor may stand in it, rows in the foreground colour.
    for (int character = 0; character < 256; ++character) {
        for (const auto& [fore, back] : {std::pair{first, second}, std::pair{second, first}}) {
            const Cell cell{static_cast<std::uint8_t>(character),
                            static_cast<std::uint8_t>(back << 4 | fore)};
            if (drawsUnderTheCursor(pixels, cell)) {
                return cell;
            }
        }
    }
    return {0x00, 0x00};
}

// Compares pixels and not characters, so two characters with the same glyph count as equal, as do
// blanks that differ only in foreground colour. An empty result means the picture shows the
// screen; rows and columns in the messages count from 0.
std::vector<std::string> DosScreenReader::differences(const ScreenPicture& picture,
                                                      const TextScreen& screen) const {
    std::vector<std::string> found;
    bool cursorSeen = false;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const CellPixels shown = pixelsOf(picture, row, column);
            const Cell& cell = screen.cell(row, column);
            if (drawn(cell) == shown) {
                continue;
            }
            // A screen has one cursor, so the first cell that looks covered by it is accepted,
            // wherever it is, and a second one is reported.
            if (!cursorSeen && drawsUnderTheCursor(shown, cell)) {
                cursorSeen = true;
                continue;
            }
            {
                found.push_back("row " + std::to_string(row) + " col " + std::to_string(column) +
                                ": expected " + describe(screen.cell(row, column)) + ", shown " +
                                describe(readCell(shown)));
            }
        }
    }
    return found;
}

// The cursor is not recovered from the picture: a cell it covers is read as the character beneath,
// and the returned screen has its cursor at the top left.
TextScreen DosScreenReader::read(const ScreenPicture& picture) const {
    TextScreen screen;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = readCell(pixelsOf(picture, row, column));
            // Placed anew for each cell, so the result does not depend on where a write leaves the
            // cursor.
            screen.setCursor(row, column);
            screen.writeCharAttr(cell.character, cell.attribute, 1);
        }
    }
    screen.setCursor(0, 0);
    return screen;
}

// Cells of a single colour read as 0x00 and become spaces here. Codes above 0x7F stay single bytes
// in the screen's own character set, not UTF-8.
std::string DosScreenReader::rowText(const ScreenPicture& picture, int row) const {
    const TextScreen screen = read(picture);
    std::string text;
    for (int column = 0; column < kScreenColumns; ++column) {
        const std::uint8_t c = screen.cell(row, column).character;
        text += static_cast<char>(c == 0x00 ? ' ' : c);
    }
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The counterpart of differences: a picture drawn from a screen and compared with that screen
// gives no differences, as long as the palette colours are distinct. No cursor is drawn.
ScreenPicture DosScreenReader::draw(const TextScreen& screen) const {
    ScreenPicture picture;
    picture.rgba.resize(std::size_t{ScreenPicture::kWidth} * ScreenPicture::kHeight * 4);
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const CellPixels pixels = drawn(screen.cell(row, column));
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    const std::uint32_t colour = palette_[pixels[y * kCellWidth + x]];
                    // Pixel rows above this one times the picture's width, plus the pixels to the
                    // left, times four bytes per pixel.
                    const std::size_t at =
                        ((static_cast<std::size_t>(row) * kCellHeight + y) * ScreenPicture::kWidth +
                         static_cast<std::size_t>(column) * kCellWidth + x) *
                        4;
                    // Red, green, blue, in the order colourAt reads them back, then an opaque
                    // alpha.
                    picture.rgba[at] = static_cast<std::uint8_t>(colour >> 16);
                    picture.rgba[at + 1] = static_cast<std::uint8_t>(colour >> 8);
                    picture.rgba[at + 2] = static_cast<std::uint8_t>(colour);
                    picture.rgba[at + 3] = 0xFF;
                }
            }
        }
    }
    return picture;
}

}  // namespace selfdoc::testing
