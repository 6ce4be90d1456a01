// Which of a document's matches of a search text a match is, and how many there are: every
// place the text starts counts, overlapping places too, so the match a search stops at is
// always one of them.
#pragma once

#include <cstdint>

#include "image/document_image.h"
#include "viewer/folded_search.h"

namespace selfdoc {

struct MatchCount {
    int index;  // of the match at the position asked for, from 1
    int total;
};

// Lines known to hold no match, which a count need not look at: `count` lines from line
// `first` on, round from the last line to line 0.
struct LinesWithoutMatch {
    int first = 0;
    int count = 0;
};

// `position`: the document position where a match of `search` starts.
MatchCount countMatches(const DocumentImage& image, const FoldedSearch& search,
                        std::uint16_t position, LinesWithoutMatch passed = {});

}  // namespace selfdoc
