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

// `position`: the document position where a match of `search` starts.
MatchCount countMatches(const DocumentImage& image, const FoldedSearch& search,
                        std::uint16_t position);

}  // namespace selfdoc
