// The fewest bytes a terminal needs to show selfdoc's frames of a document, by a simple model:
// each cell that looks different (a blank shows only its background) is written as its UTF-8
// glyph after the shortest of CR, LF, CUU, CUF, CUB, CUP and writing over the gap; blanks to the
// end of a row are one EL; a colour change costs the shortest 16-colour SGR; a clear is ESC [ 2 J;
// a one-line scroll of the window is SU or SD in a scroll band set before. Each glyph is written
// out: the model uses no repeat sequence.
#pragma once

#include <cstddef>
#include <string>

namespace selfdoc::bench {

struct LeastBytes {
    std::size_t firstFrame = 0;
    std::size_t lineScroll = 0;  // the scroll and the exposed row, for one Down
    std::size_t rowCounter = 0;  // the Row digits that change with it
    std::size_t page = 0;        // the new window of one PgDn
};

LeastBytes leastBytes(const std::string& utf8Document, const std::string& title);

}  // namespace selfdoc::bench
