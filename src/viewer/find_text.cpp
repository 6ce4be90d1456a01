#include "viewer/find_text.h"

#include <algorithm>
#include <cstring>

#include "viewer/field_editor.h"
#include "viewer/folded_search.h"
#include "viewer/frame.h"
#include "viewer/line_renderer.h"
#include "viewer/status_message.h"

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

SearchText storedSearchText(const Viewer& viewer) {
    return {viewer.searchField.text.data(), viewer.searchLength};
}

namespace {

// The bytes of the line that holds `position`, from `position` to its CR.
std::span<const std::uint8_t> restOfLine(const DocumentImage& image, std::uint16_t position) {
    const std::span<const std::uint8_t> text = image.documentText();
    const std::size_t from = std::min<std::size_t>(position, text.size());
    const void* cr = std::memchr(text.data() + from, kCarriageReturn, text.size() - from);
    const std::size_t end =
        cr == nullptr
            ? text.size()
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - text.data());
    return text.subspan(from, end - from);
}

// The bytes a match must show: a length of 0 (Continue before any Find, with a text in the
// field) matches on the first byte alone, as a length of 1 does.
std::span<const std::uint8_t> candidate(SearchText text) {
    return {text.bytes, std::max<std::size_t>(text.length, 1)};
}

}  // namespace

bool findInLine(const DocumentImage& image, SearchText text, std::uint16_t position) {
    if (text.bytes[0] == 0) {
        // Nothing to look for. Comparing would match the zero bytes a document may hold.
        return false;
    }
    return FoldedSearch(candidate(text)).occursIn(restOfLine(image, position));
}

std::optional<std::int16_t> searchDocument(const DocumentImage& image, SearchText text,
                                           std::int16_t startLine, std::uint16_t startByte) {
    const int last = image.indexCount() - 2;
    if (text.bytes[0] == 0) {
        return std::nullopt;  // an empty text is found nowhere
    }
    const FoldedSearch search(candidate(text));
    const auto foundFrom = [&](std::uint16_t position) {
        return search.occursIn(restOfLine(image, position));
    };
    const auto lineFound = [&](int line) {
        const std::uint16_t start = image.lineStart(static_cast<std::int16_t>(line));
        // A line shorter than the text cannot hold it: no need to look for its CR.
        const int room = image.lineStart(static_cast<std::int16_t>(line + 1)) - start - 2;
        return room >= text.length && foundFrom(start);
    };

    if (startLine >= 0 && startLine <= last) {
        const std::uint16_t start = image.lineStart(startLine);
        const int length = image.lineStart(static_cast<std::int16_t>(startLine + 1)) - start - 2;
        if (startByte < length && foundFrom(static_cast<std::uint16_t>(start + startByte))) {
            return startLine;
        }
    }
    for (int line = std::max(startLine + 1, 0); line <= last; ++line) {
        if (lineFound(line)) {
            return static_cast<std::int16_t>(line);
        }
    }
    // The wrap ends with the start line, now from its first byte.
    const int wrapEnd = std::min<int>(startLine, last);
    for (int line = 0; line <= wrapEnd; ++line) {
        if (lineFound(line)) {
            return static_cast<std::int16_t>(line);
        }
    }
    return std::nullopt;
}

Reentry findText(Viewer& viewer) {
    showStatusPrompt(viewer.console, searchPrompt, kSearchFieldColumn);

    InputField& field = viewer.searchField;
    if (editField(viewer.console, field, viewer.insertMode) != kEnterCode || field.text[0] == 0) {
        return Reentry::FullRedraw;
    }
    const auto end = field.text.begin() + field.capacity;
    const auto zero = std::find(field.text.begin(), end, 0);
    if (zero == end) {
        // A text that fills the field is refused, and kept as typed.
        return Reentry::FullRedraw;
    }
    viewer.searchLength = static_cast<std::uint16_t>(zero - field.text.begin());
    std::transform(field.text.begin(), zero, field.text.begin(), folded);

    // The top line's first shown byte, at columnOffset, is examined only in the wrap.
    const std::optional<std::int16_t> found =
        searchDocument(viewer.image, storedSearchText(viewer), viewer.view.topLine,
                       static_cast<std::uint16_t>(viewer.view.columnOffset + 1));
    if (!found) {
        return reportNotFound(viewer);
    }
    viewer.view.topLine = *found;
    viewer.view.columnOffset = 0;
    return Reentry::FullRedraw;
}

Reentry continueFind(Viewer& viewer) {
    const std::optional<std::int16_t> found =
        searchDocument(viewer.image, storedSearchText(viewer),
                       static_cast<std::int16_t>(viewer.view.topLine + 1), 0);
    if (!found) {
        return reportNotFound(viewer);
    }
    viewer.view.topLine = *found;
    viewer.view.columnOffset = 0;
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
