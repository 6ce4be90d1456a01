// A floor under the bytes of each frame change: no encoder that uses the same sequences
// (SGR, glyphs, REP where allowed, EL/ECH/ED for blanks, cursor moves, and for moving content
// at most one scroll of the window and one ICH/DCH shift per row) can turn one screen into
// the next in fewer bytes. It is a bound, not a strategy: each term is the least any encoder
// must pay for one part of the work, and the parts are disjoint, so their sum is at most the
// cost of any one encoding. Each term and why nothing pays less:
//   - a glyph cell that shows differently after the best scroll and row shift must be
//     written: nothing else puts a glyph there. A run of n equal glyphs of g bytes costs at
//     least g + min((n - 1) g, r): the first is written, the others written or repeated by
//     REP, r = 3 + digits(n - 1) ("CSI n b"; 3 for n - 1 = 1);
//   - each stretch of glyph cells to write after the first needs the cursor brought to it,
//     1 byte at the least (BS, CR, LF, a glyph, or a sequence of 3 or more); the first may
//     find the cursor there;
//   - a blank cell to make blank is written (a space, 1 byte) or erased by ED, EL, ECH (3
//     bytes at the least: "CSI J", "CSI K", "CSI X"), and one erase may clear all of them:
//     either no erase is sent and every such blank costs its byte (under the same choice of
//     scroll and shifts as the rest), or one is and they cost 3 together. A run of them just before
//     a stretch written as spaces brings the cursor there too, so it shares one byte with the
//     stretch's move, and then that stretch cannot be the one whose move the cursor finds
//     made (its spaces are paid whether it is there or not); a cell that a shift or a scroll
//     brings in as blank needs nothing (in whatever background: the bound assumes the best);
//   - each attribute that the glyph cells to write need, and that no cell of the screen
//     before shows with the same glyph (else a move might bring it), must be set by SGR: it
//     costs at least the shortest SGR to it from another such attribute (the parameters of
//     what differs at the terminal's colour depth, ";" between them, CSI and "m"), and the
//     one set at the start nothing (byte_floor.cpp's sgrFloor says why);
//   - a scroll of k rows costs at least min(k, 3 + digits(k)) ("CSI k S" or k LFs at the
//     bottom margin, 1 byte each, the band being set already), a row shift by n at least
//     3 + digits(n) for n > 1 ("CSI n P", "CSI n @"), 3 for n = 1.
#pragma once

#include <cstddef>
#include <vector>

#include "pc/text_screen.h"
#include "terminal/presenter.h"

namespace selfdoc::bench {

// The floor of the change from `before` to `after` on a terminal of `sequences` and `depth`;
// UTF-8 glyphs.
std::size_t byteFloor(const TextScreen& before, const TextScreen& after,
                      const TerminalSequences& sequences, ColourDepth depth);

}  // namespace selfdoc::bench
