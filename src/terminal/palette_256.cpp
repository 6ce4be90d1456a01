/*
 * Matches a PC colour to an entry of the 256-colour palette by trying entries 16 to 255 in turn,
 * computing each one's components from its number. The result is kept per PC colour in a static
 * array, so a repeated colour skips the search.
 */
#include "terminal/palette_256.h"

#include <array>

namespace selfdoc {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kFirstCube = 16;
constexpr int kFirstGrey = 232;

int squared(int x) {
    return x * x;
}

}  // namespace

Rgb paletteColour(int entry) {
    if (entry >= kFirstGrey) {
        const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - kFirstGrey));
        return {level, level, level};
    }
    // Entry 110 gives cube 94: 94 / 36 = 2, 94 / 6 % 6 = 3 and 94 % 6 = 4, so red 135, green 175,
    // blue 215.
    const int cube = entry - kFirstCube;
    return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 36)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube % 6)])};
}

int nearestPaletteEntry(Rgb colour) {
    int best = kFirstCube;
    int bestDistance = 1 << 30;
    for (int entry = kFirstCube; entry < 256; ++entry) {
        const Rgb c = paletteColour(entry);
        const int distance = squared(c.red - colour.red) + squared(c.green - colour.green) +
                             squared(c.blue - colour.blue);
        // Strictly less, so the lowest entry wins a tie.
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return best;
}

int paletteEntryOf(int pcColour) {
    static std::array<std::uint8_t, 16> entries{};  // 0 until worked out: entries are 16-255
    std::uint8_t& entry = entries[static_cast<std::size_t>(pcColour & 0x0F)];
    if (entry == 0) {
        entry = static_cast<std::uint8_t>(nearestPaletteEntry(vgaColour(pcColour)));
    }
    return entry;
}

}  // namespace selfdoc
