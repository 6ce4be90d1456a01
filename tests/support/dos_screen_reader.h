// Reads a picture of the PC text screen (640 x 400 RGBA, 8 x 16 pixels a cell, as DOSBox
// renders mode 3) back into cells. It knows no font and no palette of its own: it learns the
// 256 glyphs and the 16 colours from a picture of the calibration screen, which
// tests/dos/calibrate.asm draws: rows 0-3 the characters 00h-FFh in order in attribute 07h,
// row 5 blanks on backgrounds 0-15, row 6 full blocks (DBh) in foregrounds 0-15.
//
// A cell is compared by drawing the expected cell with the learned glyph and colours: the
// picture cannot tell a blank in any foreground apart, nor a glyph from its inverse in swapped
// colours, and the comparison asks only what the picture shows. Attribute bit 7 is taken as
// a bright background (blinking off). The cursor blinks: in some pictures it stands in its
// cell as rows in the cell's foreground colour, so one cell a picture may differ so; where it
// is is not compared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace selfdoc::testing {

struct ScreenPicture {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;
    std::vector<std::uint8_t> rgba;  // kWidth x kHeight pixels, 4 bytes each, row by row
};

class DosScreenReader {
  public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    // One bit a pixel, bit 7 the leftmost, one byte a pixel row.
    using Glyph = std::array<std::uint8_t, kCellHeight>;

    // Learns from a picture of the calibration screen; nothing when `picture` is not one
    // (another screen, or the calibration screen not yet drawn whole).
    static std::optional<DosScreenReader> learn(const ScreenPicture& picture);
    // Built from a known font and palette (0xRRGGBB), for tests of the reader itself.
    DosScreenReader(const std::array<Glyph, 256>& glyphs,
                    const std::array<std::uint32_t, 16>& palette);

    // Where `picture` does not show `screen`: "row R col C: expected 'x' 0x07, shown 'y' 0x1F"
    // a cell (the shown cell as read()). Empty when it shows it.
    std::vector<std::string> differences(const ScreenPicture& picture,
                                         const TextScreen& screen) const;
    // The cells as well as the picture tells them: of the characters and attributes that
    // draw a cell alike, the lowest character with the lowest attribute. A cell drawn in
    // colours outside the palette, or in a pattern no glyph has, reads as 0x00 attribute 0x00.
    TextScreen read(const ScreenPicture& picture) const;
    // Row `row` of read() as text (bytes as they are), trailing blanks dropped.
    std::string rowText(const ScreenPicture& picture, int row) const;

    // Colour `number` (0-15) as 0xRRGGBB.
    std::uint32_t colour(int number) const { return palette_.at(number); }

    // Draws `screen` as DOSBox would, with this reader's glyphs and colours.
    ScreenPicture draw(const TextScreen& screen) const;

  private:
    // Each pixel of a cell as a colour number 0-15, or 16 for a colour outside the palette.
    using CellPixels = std::array<std::uint8_t, kCellWidth * kCellHeight>;
    CellPixels pixelsOf(const ScreenPicture& picture, int row, int column) const;
    CellPixels drawn(const Cell& cell) const;
    Cell readCell(const CellPixels& pixels) const;
    // Whether `shown` is `cell` drawn with the cursor over it: some adjacent full rows in
    // the foreground colour where the glyph has others.
    bool drawsUnderTheCursor(const CellPixels& shown, const Cell& cell) const;

    std::array<Glyph, 256> glyphs_;
    std::array<std::uint32_t, 16> palette_;
};

}  // namespace selfdoc::testing
