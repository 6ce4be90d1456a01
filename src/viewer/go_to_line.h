// Go to line, the command of the N key: asks for a 1-based line number on the status row and
// makes that line the top line. Only topLine changes; the view keeps its sideways scroll.
//
// The answer is accepted when it is at most four digits after at most three spaces, ended by
// the fourth position, a space or a NUL, and its value is at most indexCount (the number of
// lines plus one). 0 and 1 both mean the first line; indexCount itself reaches the index's end
// entry, which leaves the window empty. No other limit applies. Everything else is refused
// silently and leaves the view as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "viewer/status_prompt.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr int kLineNumberFieldColumn = 19;

// CR, "Enter line number:", 61 spaces and a zero byte.
extern const StatusPrompt lineNumberPrompt;

// Reads the four text bytes of the line-number field, never its end byte; answers the value
// of the number they hold, or nothing when they hold none of the accepted shapes.
std::optional<std::uint16_t> parseLineNumber(std::span<const std::uint8_t, 4> text);

// The N handler; always goes on at the full redraw.
Reentry goToLine(Viewer& viewer);

}  // namespace selfdoc
