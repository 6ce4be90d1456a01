// The markup of the stored text and the routine that shows one line of it.
//
//   ~ ~        a literal tilde, one column
//   ~ # c      an invisible marker with character c (any byte, CR and LF included)
//   ~ h l      a colour escape: textAttribute becomes 0xhl (h, l hex digits)
//   ~ h x      h a hex digit, x not: the ~ is dropped and h is read as text
//   ~ other    a lone tilde, shown; the other byte is read next as usual
//
// CR and LF end a line outside an escape. Every other byte is a glyph in one column, control
// codes included. At most 80 characters are shown; what follows them is not read.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr std::uint8_t kEscapeChar = 0x7E;  // '~'
inline constexpr std::uint8_t kMarkerChar = 0x23;  // '#'
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kLineFeed = 0x0A;

bool isHexDigit(std::uint8_t byte);

// Draws the line text from `position` on row view.renderRow from column 0 in
// view.textAttribute, changing it at each colour escape read.
void drawLine(Viewer& viewer, std::uint16_t position);

// `position` is the byte after a '~'. When it and the next byte are hex digits, sets
// textAttribute from them and answers position + 2; otherwise answers `position`.
std::uint16_t parseColourEscape(Viewer& viewer, std::uint16_t position);

// Applies a colour escape that opens the document, before anything is drawn.
void initialColourCheck(Viewer& viewer);

}  // namespace selfdoc
