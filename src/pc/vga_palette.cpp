#include "pc/vga_palette.h"

#include <array>

namespace selfdoc {
namespace {

struct PaletteEntry {
    Rgb rgb;
    int ansi;
};

// PC colour   name           VGA RGB                 ANSI number
constexpr std::array<PaletteEntry, 16> kPalette = {{
    {{0x00, 0x00, 0x00}, 0},   // 0  black          ANSI 0 black
    {{0x00, 0x00, 0xAA}, 4},   // 1  blue           ANSI 4 blue
    {{0x00, 0xAA, 0x00}, 2},   // 2  green          ANSI 2 green
    {{0x00, 0xAA, 0xAA}, 6},   // 3  cyan           ANSI 6 cyan
    {{0xAA, 0x00, 0x00}, 1},   // 4  red            ANSI 1 red
    {{0xAA, 0x00, 0xAA}, 5},   // 5  magenta        ANSI 5 magenta
    {{0xAA, 0x55, 0x00}, 3},   // 6  brown          ANSI 3 yellow (dark)
    {{0xAA, 0xAA, 0xAA}, 7},   // 7  light grey     ANSI 7 white
    {{0x55, 0x55, 0x55}, 8},   // 8  dark grey      ANSI 8 bright black
    {{0x55, 0x55, 0xFF}, 12},  // 9  light blue     ANSI 12 bright blue
    {{0x55, 0xFF, 0x55}, 10},  // A  light green    ANSI 10 bright green
    {{0x55, 0xFF, 0xFF}, 14},  // B  light cyan     ANSI 14 bright cyan
    {{0xFF, 0x55, 0x55}, 9},   // C  light red      ANSI 9 bright red
    {{0xFF, 0x55, 0xFF}, 13},  // D  light magenta  ANSI 13 bright magenta
    {{0xFF, 0xFF, 0x55}, 11},  // E  yellow         ANSI 11 bright yellow
    {{0xFF, 0xFF, 0xFF}, 15},  // F  white          ANSI 15 bright white
}};

}  // namespace

Rgb vgaColour(int pcColour) {
    return kPalette[pcColour & 0x0F].rgb;
}

int ansiColour(int pcColour) {
    return kPalette[pcColour & 0x0F].ansi;
}

}  // namespace selfdoc
