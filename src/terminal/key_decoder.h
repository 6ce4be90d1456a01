// Turns the bytes a terminal sends into PC key events. Pure: it looks at the bytes not yet
// used and says what the first of them are, without a clock. The reader waits a short while
// when the answer is NeedMore and then asks again with `idle` set, which settles a lone Esc
// and an Alt key whose byte could also start a longer sequence.
//
//   Complete  the first `length` bytes are `key`
//   NeedMore  the bytes are the start of something longer; nothing is used yet
//   NoMatch   the first `length` bytes are no key and are dropped: escape sequences that
//             are not keys (CSI, SS3, OSC, DCS, SOS, PM, APC; mouse reports, focus events,
//             paste markers), a UTF-8 character code page 437 lacks, stray bytes
//
// Escape sequences follow ECMA-48: CSI parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F, a final byte 0x40-0x7E; the strings of OSC, DCS, SOS, PM and APC end at ST
// (ESC \) or, for OSC, BEL. Two exceptions: the Linux console's "CSI [ x" and the X10 mouse
// report "CSI M" with three raw bytes. Sequences cut short by an idle pause are dropped.
// A UTF-8 character is the code page 437 byte whose glyph it is, with scan code 0.
#pragma once

#include <cstdint>
#include <span>

#include "pc/console_services.h"

namespace selfdoc {

enum class KeyMatch { Complete, NeedMore, NoMatch };

struct KeyDecoding {
    KeyMatch match = KeyMatch::NeedMore;
    int length = 0;
    KeyEvent key{};
};

// `idle`: no more bytes came for the Esc delay, so nothing more belongs to these bytes.
KeyDecoding decodeKey(std::span<const std::uint8_t> pending, bool idle);

}  // namespace selfdoc
