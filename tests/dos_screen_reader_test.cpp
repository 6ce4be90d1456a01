// The DOS screen reader on pictures drawn here from a made-up font and palette: it learns
// them from a calibration picture, reads cells back exactly, names the cells a picture gets
// wrong, and refuses a picture that is not the calibration screen.
#include "support/dos_screen_reader.h"

#include <gtest/gtest.h>

#include <optional>

namespace selfdoc {
namespace {

using testing::DosScreenReader;
using testing::ScreenPicture;

// Glyphs that differ from each other: a character's code in its rows, blanks at 00h, 20h and
// FFh, a full block at DBh.
std::array<DosScreenReader::Glyph, 256> madeUpFont() {
    std::array<DosScreenReader::Glyph, 256> font{};
    for (int c = 0; c < 256; ++c) {
        for (int y = 2; y < 14; ++y) {
            font[c][y] = static_cast<std::uint8_t>(y % 2 == 0 ? c : (c * 3 + y) & 0x7E);
        }
    }
    font[0x00] = font[0x20] = font[0xFF] = {};
    font[0xDB].fill(0xFF);
    return font;
}

const std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void put(TextScreen& screen, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    screen.setCursor(row, column);
    screen.writeCharAttr(character, attribute, 1);
}

TextScreen calibrationScreen() {
    TextScreen screen;
    for (int c = 0; c < 256; ++c) {
        put(screen, c / 80, c % 80, static_cast<std::uint8_t>(c), 0x07);
    }
    for (int colour = 0; colour < 16; ++colour) {
        put(screen, 5, colour, 0x20, static_cast<std::uint8_t>(colour << 4));
        put(screen, 6, colour, 0xDB, static_cast<std::uint8_t>(colour));
    }
    return screen;
}

// Every character somewhere, in attributes that vary from cell to cell.
TextScreen mixedScreen() {
    TextScreen screen;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        put(screen, i / 80, i % 80, static_cast<std::uint8_t>(i),
            static_cast<std::uint8_t>(i * 37 + i / 256));
    }
    return screen;
}

TEST(DosScreenReader, LearnsTheFontAndColoursFromTheCalibrationPicture) {
    const DosScreenReader drawer(madeUpFont(), kPalette);
    const std::optional<DosScreenReader> learnt =
        DosScreenReader::learn(drawer.draw(calibrationScreen()));
    ASSERT_TRUE(learnt.has_value());
    const TextScreen screen = mixedScreen();
    EXPECT_TRUE(learnt->differences(drawer.draw(screen), screen).empty());
}

TEST(DosScreenReader, ReadsBackEachCellThatOnlyOneCellDraws) {
    const DosScreenReader reader(madeUpFont(), kPalette);
    const TextScreen screen = mixedScreen();
    const TextScreen read = reader.read(reader.draw(screen));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = screen.cell(row, column);
            const bool blank = cell.character == 0x00 || cell.character == 0x20 ||
                               cell.character == 0xFF || cell.character == 0xDB;
            const bool oneColour = (cell.attribute >> 4) == (cell.attribute & 0x0F);
            if (!blank && !oneColour) {
                EXPECT_EQ(read.cell(row, column), cell) << "row " << row << " col " << column;
            }
        }
    }
}

struct AlikeCase {
    const char* name;
    Cell drawn;
    Cell expected;
    bool alike;  // the picture of `drawn` shows `expected` as well
};

const AlikeCase kAlikeCases[] = {
    {"BlankInAnyForeground", {0x20, 0x17}, {0x20, 0x1E}, true},
    {"NulAndBlank", {0x00, 0x70}, {0x20, 0x70}, true},
    {"FullBlockAndBlankInItsColour", {0xDB, 0x04}, {0x20, 0x40}, true},
    {"OtherBackground", {0x20, 0x17}, {0x20, 0x27}, false},
    {"BrightBackground", {'A', 0x87}, {'A', 0x07}, false},
    {"OtherForeground", {'A', 0x07}, {'A', 0x0F}, false},
    {"OtherCharacter", {'A', 0x07}, {'B', 0x07}, false},
    {"SwappedColours", {'A', 0x17}, {'A', 0x71}, false},
};

class DosScreenReaderCells : public ::testing::TestWithParam<AlikeCase> {};

TEST_P(DosScreenReaderCells, ComparesACellByItsPicture) {
    const DosScreenReader reader(madeUpFont(), kPalette);
    TextScreen shown;
    put(shown, 24, 79, GetParam().drawn.character, GetParam().drawn.attribute);
    TextScreen expected;
    put(expected, 24, 79, GetParam().expected.character, GetParam().expected.attribute);
    const auto found = reader.differences(reader.draw(shown), expected);
    if (GetParam().alike) {
        EXPECT_TRUE(found.empty());
    } else {
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found[0].substr(0, 15), "row 24 col 79: ");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DosScreenReaderCells, ::testing::ValuesIn(kAlikeCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DosScreenReader, NamesTheExpectedAndTheShownCell) {
    const DosScreenReader reader(madeUpFont(), kPalette);
    TextScreen shown;
    put(shown, 3, 7, 'x', 0x1F);
    TextScreen expected;
    put(expected, 3, 7, 'y', 0x1F);
    EXPECT_EQ(reader.differences(reader.draw(shown), expected),
              std::vector<std::string>{"row 3 col 7: expected 'y' 0x1F, shown 'x' 0x1F"});
    EXPECT_EQ(reader.rowText(reader.draw(shown), 3), "       x");
}

// Rows `top` to `bottom` of a cell's pixels in colour `rgb`, as the blinking cursor draws them.
void paintRows(ScreenPicture& picture, int row, int column, int top, int bottom,
               std::uint32_t rgb) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < DosScreenReader::kCellWidth; ++x) {
            const std::size_t at =
                ((static_cast<std::size_t>(row) * DosScreenReader::kCellHeight + y) *
                     ScreenPicture::kWidth +
                 static_cast<std::size_t>(column) * DosScreenReader::kCellWidth + x) *
                4;
            picture.rgba[at] = static_cast<std::uint8_t>(rgb >> 16);
            picture.rgba[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
            picture.rgba[at + 2] = static_cast<std::uint8_t>(rgb);
        }
    }
}

// The cursor blinks, so a picture may show it in its cell: in one cell, as rows in the
// cell's foreground, that is no difference, and the cell still reads as itself.
TEST(DosScreenReader, TheCursorInOneCellIsNoDifference) {
    const DosScreenReader reader(madeUpFont(), kPalette);
    TextScreen screen;
    put(screen, 24, 15, 'A', 0x70);
    put(screen, 3, 3, 'B', 0x1E);
    ScreenPicture cursor = reader.draw(screen);
    paintRows(cursor, 24, 15, 13, 15, kPalette[0x0]);
    EXPECT_TRUE(reader.differences(cursor, screen).empty());
    EXPECT_EQ(reader.read(cursor).cell(24, 15), (Cell{'A', 0x70}));
    // A second such cell is a difference; so are rows in another colour, or rows apart.
    ScreenPicture two = cursor;
    paintRows(two, 3, 3, 14, 15, kPalette[0xE]);
    EXPECT_EQ(reader.differences(two, screen).size(), 1U);
    ScreenPicture otherColour = reader.draw(screen);
    paintRows(otherColour, 24, 15, 14, 15, kPalette[0xE]);
    EXPECT_EQ(reader.differences(otherColour, screen).size(), 1U);
    ScreenPicture apart = reader.draw(screen);
    paintRows(apart, 24, 15, 2, 2, kPalette[0x0]);
    paintRows(apart, 24, 15, 14, 15, kPalette[0x0]);
    EXPECT_EQ(reader.differences(apart, screen).size(), 1U);
}

TEST(DosScreenReader, RefusesAPictureThatIsNotTheCalibrationScreen) {
    const DosScreenReader drawer(madeUpFont(), kPalette);
    EXPECT_FALSE(DosScreenReader::learn(drawer.draw(TextScreen{})).has_value());
    EXPECT_FALSE(DosScreenReader::learn(drawer.draw(mixedScreen())).has_value());
    EXPECT_FALSE(DosScreenReader::learn(ScreenPicture{}).has_value());
    // Half drawn: the colour rows stand, the characters do not yet.
    TextScreen half = calibrationScreen();
    for (int column = 0; column < 80; ++column) {
        put(half, 2, column, 0x20, 0x07);
    }
    EXPECT_FALSE(DosScreenReader::learn(drawer.draw(half)).has_value());
    // Two colours alike: the palette cannot be told.
    std::array<std::uint32_t, 16> twice = kPalette;
    twice[9] = twice[1];
    EXPECT_FALSE(
        DosScreenReader::learn(DosScreenReader(madeUpFont(), twice).draw(calibrationScreen()))
            .has_value());
}

}  // namespace
}  // namespace selfdoc
