#include "viewer/match_count.h"

namespace selfdoc {

MatchCount countMatches(const DocumentImage& image, const FoldedSearch& search,
                        std::uint16_t position, LinesWithoutMatch passed) {
    // Line by line: a search text holds no CR or LF, so no match reaches across a line end,
    // and a line shorter than the text is passed over without a compare. The lines are taken
    // round from the first one after those passed over.
    const int lines = image.indexCount() - 1;
    int line = passed.first + passed.count;
    MatchCount count{1, 0};
    for (int left = lines - passed.count; left > 0; --left, ++line) {
        line = line >= lines ? line - lines : line;
        const auto number = static_cast<std::int16_t>(line);
        const std::span<const std::uint8_t> bytes = image.lineText(number);
        const std::uint16_t start = image.lineStart(number);
        for (std::size_t from = 0; from < bytes.size();) {
            const int at = search.find(bytes.subspan(from));
            if (at < 0) {
                break;
            }
            const std::size_t match = from + static_cast<std::size_t>(at);
            ++count.total;
            if (start + match < position) {
                ++count.index;
            }
            from = match + 1;
        }
    }
    return count;
}

}  // namespace selfdoc
