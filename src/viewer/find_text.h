// Find (F) and Continue (C): bring the next line that holds a text to the top of the window.
//
// The search text is the search field's text up to its first zero byte, of searchLength
// characters; Find folds its letters a to z to capitals in the field itself. Lines are
// compared raw, markup included, with the line's letters a to z counted as capitals; only a
// CR ends a line. The search runs from the top line down to the last line, then wraps to
// line 0 and ends with the top line again. Both commands go on at the full redraw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "viewer/viewer_state.h"

namespace selfdoc {

// CR, "Enter string:", 66 spaces and a zero byte: written by teletype from the status row's
// last cell, it covers columns 0 to 78 in the status row's attribute.
inline constexpr int kSearchPromptLength = 81;
extern const std::array<std::uint8_t, kSearchPromptLength> searchPrompt;
inline constexpr int kSearchFieldColumn = 15;

// Prompts for a text and searches from the top line's byte columnOffset + 1.
Reentry findText(Viewer& viewer);
// Searches for the stored text again from the line below the top line.
Reentry continueFind(Viewer& viewer);

// The first line that holds the search text: line `startLine` from byte `startByte`, the
// lines below it, then lines 0 up to `startLine` again, each from its first byte. When the
// start line is no real line, every real line is examined once; a start byte at or beyond
// the end of the start line leaves that line to the wrap.
std::optional<std::int16_t> searchDocument(const Viewer& viewer, std::int16_t startLine,
                                           std::uint16_t startByte);

// Whether the search text starts at document position `position` or later in the same line.
// An empty search text (its first byte zero) is found nowhere, whatever bytes the line holds.
bool findInLine(const Viewer& viewer, std::uint16_t position);

}  // namespace selfdoc
