// Find (F and /) and Continue (C): bring the next line that holds a text to the top of the
// window; ? does it backwards.
//
// The search text is the search field's text up to its first zero byte, of searchLength
// characters; Find folds its letters a to z to capitals in the field itself. Lines are
// compared raw, markup included, with the line's letters a to z counted as capitals; only a
// CR ends a line. The search runs from the top line down to the last line, then wraps to
// line 0 and ends with the top line again. All three go on at the full redraw.
//
// The match found is marked until the next key (match_marks.h), and the status row says
// which of the document's matches it is, keeping its counters. The column offset becomes 0,
// or, when the match would not stand whole in the first 80 columns, the smallest multiple
// of 20 that shows it whole (for a text of more than 60 bytes that may not exist: then the
// largest that shows its start).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/document_image.h"
#include "viewer/search_text.h"
#include "viewer/status_prompt.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// CR, "Enter string:", 66 spaces and a zero byte.
extern const StatusPrompt searchPrompt;
inline constexpr int kSearchFieldColumn = 15;

// Prompts for a text and searches from the top line's byte columnOffset + 1.
Reentry findText(Viewer& viewer);
// Searches for the stored text again from the line below the top line.
Reentry continueFind(Viewer& viewer);
// Prompts as Find does and searches from the line above the top line up to line 0, then from
// the last line up to the top line; in each line the last match counts.
Reentry findBackwards(Viewer& viewer);

// The first line of `image` that holds `text`: line `startLine` from byte `startByte`, the
// lines below it, then lines 0 up to `startLine` again, each from its first byte. When the
// start line is no real line, every real line is examined once; a start byte at or beyond
// the end of the start line leaves that line to the wrap.
std::optional<std::int16_t> searchDocument(const DocumentImage& image, SearchText text,
                                           std::int16_t startLine, std::uint16_t startByte);

// The first line of `image` that holds `text`, searching backwards: the lines above
// `startLine` from the nearest, then the last line up to `startLine`.
std::optional<std::int16_t> searchBackwards(const DocumentImage& image, SearchText text,
                                            std::int16_t startLine);

// Whether `text` starts at document position `position` or later in the same line. An empty
// text is found nowhere, whatever bytes the line holds.
bool findInLine(const DocumentImage& image, SearchText text, std::uint16_t position);

// The column offset that shows a match of `length` bytes at byte `column` of its line.
std::int16_t offsetShowing(int column, int length);

}  // namespace selfdoc
