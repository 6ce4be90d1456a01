#include "viewer/match_count.h"

namespace selfdoc {

MatchCount countMatches(const DocumentImage& image, const FoldedSearch& search,
                        std::uint16_t position) {
    // A search text holds no CR or LF, so no match reaches across a line end: the text is
    // searched as one run of bytes.
    const std::span<const std::uint8_t> text = image.documentText();
    MatchCount count{1, 0};
    for (std::size_t from = 0; from < text.size();) {
        const int at = search.find(text.subspan(from));
        if (at < 0) {
            break;
        }
        const std::size_t match = from + static_cast<std::size_t>(at);
        ++count.total;
        if (match < position) {
            ++count.index;
        }
        from = match + 1;
    }
    return count;
}

}  // namespace selfdoc
