// How a terminal that is not in UTF-8 is shown the code page 437 glyphs outside ASCII: by a
// character of the DEC special graphics set where it has a look-alike (box lines, single and
// double both as single lines; the shades and blocks as its checkerboard; a few symbols), and
// by an ASCII look-alike elsewhere. Nothing here is ever a byte above 0x7E.
//
// The DEC set is chosen with "ESC ( 0" and left with "ESC ( B"; in it the bytes 0x5F-0x7E are
// its own glyphs, the bytes below 0x5F are ASCII.
#pragma once

#include <cstdint>

namespace selfdoc {

struct LookAlike {
    char character;    // 0x20-0x7E
    bool lineDrawing;  // shown from the DEC special graphics set, else from ASCII
};

LookAlike lookAlike(std::uint8_t cp437Byte);

// Whether `character` shows the same from either set.
inline bool sameInBothSets(char character) {
    return character < 0x5F;
}

}  // namespace selfdoc
