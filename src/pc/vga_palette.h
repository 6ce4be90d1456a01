// The colours of PC text mode as a VGA shows them by default, and how a terminal is told them.
//
// A PC attribute byte is blink (bit 7), background (bits 6-4) and foreground (bits 3-0).
// With blinking enabled, as it is by default, only the eight dark colours are backgrounds.
#pragma once

#include <cstdint>

namespace selfdoc {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The 16 PC colours in PC order.
Rgb vgaColour(int pcColour);

// The ANSI colour number (0-7, add 8 for the bright half) that a 16-colour terminal shows
// for a PC colour: the two orders differ, PC 1 is blue but ANSI 1 is red.
int ansiColour(int pcColour);

inline int foregroundOf(std::uint8_t attribute) {
    return attribute & 0x0F;
}
inline int backgroundOf(std::uint8_t attribute) {
    return (attribute >> 4) & 0x07;
}
inline bool blinks(std::uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

}  // namespace selfdoc
