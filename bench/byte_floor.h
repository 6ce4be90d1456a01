// A floor under the bytes of each frame change: no encoder that uses the same sequences
// (SGR, glyphs, REP where allowed, EL/ECH/ED for blanks, cursor moves of one byte or more,
// and for moving content at most one scroll of the window and one ICH/DCH shift per row) can
// turn one screen into the next in fewer bytes. It is a bound, not a strategy: each cost is
// the least any encoder must pay, taken apart and each minimised on its own (so their sum
// is at most the cost of any one encoding):
//   - a cell that shows differently after the best scroll and row shift still has to be
//     written: a run of n equal glyphs of g bytes costs at least g + min((n - 1) g, 3) (REP is
//     "CSI b", 3 bytes; without REP, (n - 1) g);
//   - runs of blanks to write cost min(n, 3) each (a space a cell, or EL/ECH of 3 bytes), and
//     all of them together at most the 4 bytes of one ED;
//   - each stretch of cells to write after the first needs the cursor moved: 1 byte or more;
//   - each attribute that the cells to write need and that appears nowhere in the screen
//     before needs one SGR: 3 bytes or more, less one for the attribute set at the start;
//   - a scroll costs at least 3 bytes, a row shift 3 more.
#pragma once

#include <cstddef>
#include <vector>

#include "pc/text_screen.h"
#include "terminal/presenter.h"

namespace selfdoc::bench {

// The floor of the change from `before` to `after`; UTF-8 glyphs.
std::size_t byteFloor(const TextScreen& before, const TextScreen& after,
                      const TerminalSequences& sequences);

}  // namespace selfdoc::bench
