// The part of the 256-colour palette that every terminal shows alike: the 6 x 6 x 6 colour cube
// (entries 16-231, levels 0, 95, 135, 175, 215, 255) and the grey ramp (232-255, 8 to 238 in
// steps of 10). Entries 0-15 are left out: they are each terminal's own choice.
#pragma once

#include "pc/vga_palette.h"

namespace selfdoc {

Rgb paletteColour(int entry);  // 16-255

// The entry closest to `colour` (squared distance of the three components).
int nearestPaletteEntry(Rgb colour);

// nearestPaletteEntry of PC colour `pcColour`'s VGA colour, worked out once for each: the
// search through the palette costs more than the rest of a frame's colours.
int paletteEntryOf(int pcColour);

}  // namespace selfdoc
