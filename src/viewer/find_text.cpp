#include "viewer/find_text.h"

#include <algorithm>

#include "viewer/field_editor.h"
#include "viewer/folded_search.h"
#include "viewer/line_renderer.h"
#include "viewer/match_count.h"
#include "viewer/match_marks.h"
#include "viewer/navigation.h"
#include "viewer/status_row.h"

namespace selfdoc {
namespace {

constexpr std::string_view kNothingToContinue = "Nothing to continue: F finds a text";

// Says that the search text is nowhere in the document, and beeps; the window stays.
Reentry reportNotFound(Viewer& viewer) {
    const SearchText text = storedSearchText(viewer);
    if (text.bytes[0] == 0) {
        showStatusMessage(viewer, {kNothingToContinue});
    } else {
        const std::string_view searched(reinterpret_cast<const char*>(text.bytes), text.length);
        showStatusMessage(viewer, {"Not found: \"", searched, "\""});
    }
    ringBell(viewer);
    return Reentry::StatusRedraw;
}

}  // namespace

const StatusPrompt searchPrompt = makeStatusPrompt("Enter string:");

std::int16_t offsetShowing(int column, int length) {
    const int overhang = column + length - kScreenColumns;
    if (overhang <= 0) {
        return 0;
    }
    int offset = (overhang + kSideStep - 1) / kSideStep * kSideStep;
    if (offset > column) {
        offset = column / kSideStep * kSideStep;
    }
    return static_cast<std::int16_t>(offset);
}

bool findInLine(const DocumentImage& image, SearchText text, std::uint16_t position) {
    if (text.bytes[0] == 0) {
        // Nothing to look for. Comparing would match the zero bytes a document may hold.
        return false;
    }
    // From `position` to the line's CR.
    const std::span<const std::uint8_t> rest =
        image.documentText().subspan(std::min<std::size_t>(position, image.documentLength()));
    const auto cr = std::find(rest.begin(), rest.end(), kCarriageReturn);
    return FoldedSearch(searchedBytes(text)).occursIn(rest.first(cr - rest.begin()));
}

namespace {

// What a forward search found, and the lines it examined whole on the way without a match,
// which the count of matches need not look at again.
struct Searched {
    std::optional<std::int16_t> line;
    LinesWithoutMatch passed;
};

Searched searchLines(const DocumentImage& image, SearchText text, std::int16_t startLine,
                     std::uint16_t startByte) {
    const int last = image.indexCount() - 2;
    Searched result;
    if (text.bytes[0] == 0) {
        return result;  // an empty text is found nowhere
    }
    const FoldedSearch search(searchedBytes(text));
    if (startLine >= 0 && startLine <= last) {
        const std::span<const std::uint8_t> bytes = image.lineText(startLine);
        if (startByte < bytes.size() && search.occursIn(bytes.subspan(startByte))) {
            result.line = startLine;
            return result;
        }
    }
    // From here on whole lines, one after the other round from the last line to line 0.
    const int first = std::max(startLine + 1, 0);
    result.passed.first = first <= last ? first : 0;
    const auto lineFound = [&](int line) {
        if (search.occursIn(image.lineText(static_cast<std::int16_t>(line)))) {
            result.line = static_cast<std::int16_t>(line);
            return true;
        }
        ++result.passed.count;
        return false;
    };
    for (int line = first; line <= last; ++line) {
        if (lineFound(line)) {
            return result;
        }
    }
    // The wrap ends with the start line, now from its first byte.
    const int wrapEnd = std::min<int>(startLine, last);
    for (int line = 0; line <= wrapEnd; ++line) {
        if (lineFound(line)) {
            return result;
        }
    }
    return result;
}

}  // namespace

std::optional<std::int16_t> searchDocument(const DocumentImage& image, SearchText text,
                                           std::int16_t startLine, std::uint16_t startByte) {
    return searchLines(image, text, startLine, startByte).line;
}

namespace {

// After a search: says it found nothing, or brings `line` to the top with the match in view
// and marked, and says which of the document's matches it is. The match is the first in the
// line from byte `from` (the first from byte 0 when there is none from there), or with
// `last`, the last one. `passed`: lines known to hold no match.
Reentry showFound(Viewer& viewer, std::optional<std::int16_t> line, std::uint16_t from, bool last,
                  LinesWithoutMatch passed = {}) {
    if (!line) {
        return reportNotFound(viewer);
    }
    const DocumentImage& image = viewer.image;
    const std::span<const std::uint8_t> text = searchedBytes(storedSearchText(viewer));
    const FoldedSearch search(text);
    const std::uint16_t start = image.lineStart(*line);
    const std::span<const std::uint8_t> bytes = image.lineText(*line);
    int column = -1;
    for (std::size_t at = std::min<std::size_t>(from, bytes.size());;) {
        const int found = search.find(bytes.subspan(at));
        if (found < 0) {
            break;
        }
        column = static_cast<int>(at) + found;
        if (!last) {
            break;
        }
        at = static_cast<std::size_t>(column) + 1;
    }
    if (column < 0) {
        column = search.find(bytes);
    }
    viewer.view.topLine = *line;
    viewer.view.columnOffset = offsetShowing(column, static_cast<int>(text.size()));
    const auto position = static_cast<std::uint16_t>(start + column);
    markMatch(viewer, position);
    const MatchCount count = countMatches(image, search, position, passed);
    startStatusMessage(viewer, true).format("Match #/#", {count.index, count.total});
    return Reentry::FullRedraw;
}

// The prompt of Find: the text it answers stored as the search text, letters as capitals;
// false when there is none to search for.
bool askForText(Viewer& viewer) {
    showStatusPrompt(viewer.console, searchPrompt, kSearchFieldColumn);

    InputField& field = viewer.searchField;
    if (editField(viewer.console, field, viewer.insertMode) != kEnterCode || field.text[0] == 0) {
        return false;
    }
    const auto end = field.text.begin() + field.capacity;
    const auto zero = std::find(field.text.begin(), end, 0);
    if (zero == end) {
        // A text that fills the field is refused, and kept as typed.
        return false;
    }
    viewer.searchLength = static_cast<std::uint16_t>(zero - field.text.begin());
    std::transform(field.text.begin(), zero, field.text.begin(), folded);
    return true;
}

}  // namespace

std::optional<std::int16_t> searchBackwards(const DocumentImage& image, SearchText text,
                                            std::int16_t startLine) {
    const int lines = image.indexCount() - 1;
    if (text.bytes[0] == 0) {
        return std::nullopt;
    }
    const FoldedSearch search(searchedBytes(text));
    // Going back k lines from the start line, round from line 0 to the last line: each line
    // once, the start line last (a start line below the last line is none of them).
    for (int k = 1; k <= lines; ++k) {
        const auto line = static_cast<std::int16_t>(((startLine - k) % lines + lines) % lines);
        if (search.occursIn(image.lineText(line))) {
            return line;
        }
    }
    return std::nullopt;
}

Reentry findText(Viewer& viewer) {
    if (!askForText(viewer)) {
        return Reentry::FullRedraw;
    }
    // The top line's first shown byte, at columnOffset, is examined only in the wrap.
    const std::int16_t topLine = viewer.view.topLine;
    const auto startByte = static_cast<std::uint16_t>(viewer.view.columnOffset + 1);
    const Searched found = searchLines(viewer.image, storedSearchText(viewer), topLine, startByte);
    return showFound(viewer, found.line, found.line == topLine ? startByte : 0, false,
                     found.passed);
}

Reentry continueFind(Viewer& viewer) {
    const Searched found = searchLines(viewer.image, storedSearchText(viewer),
                                       static_cast<std::int16_t>(viewer.view.topLine + 1), 0);
    return showFound(viewer, found.line, 0, false, found.passed);
}

Reentry findBackwards(Viewer& viewer) {
    if (!askForText(viewer)) {
        return Reentry::FullRedraw;
    }
    return showFound(viewer,
                     searchBackwards(viewer.image, storedSearchText(viewer), viewer.view.topLine),
                     0, true);
}

}  // namespace selfdoc
