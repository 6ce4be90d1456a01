// The fewest bytes a terminal needs to show selfdoc's frames of a document, by a simple model:
// runs of changed cells are written as UTF-8 glyphs after the shortest cursor move to them
// (CR LF to the start of the next row, else CUP), a colour change costs the shortest
// 16-colour SGR, a clear is ESC [ 2 J, and a one-line scroll of the window is a scroll region,
// a line feed at its bottom and the region's reset.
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
