#include "viewer/find_text.h"

#include <algorithm>

#include "viewer/field_editor.h"
#include "viewer/frame.h"
#include "viewer/line_renderer.h"
#include "viewer/status_message.h"

namespace selfdoc {
namespace {

// Letters a to z count as their capitals; every other byte as itself.
constexpr std::uint8_t folded(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 0x20) : byte;
}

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

bool findInLine(const DocumentImage& image, SearchText text, std::uint16_t position) {
    if (text.bytes[0] == 0) {
        // Nothing to look for. Comparing would match the zero bytes a document may hold.
        return false;
    }
    while (true) {
        const std::uint8_t first = image.byteAt(position++);
        if (first == kCarriageReturn) {
            return false;
        }
        if (folded(first) != text.bytes[0]) {
            continue;
        }
        if (text.length <= 1) {
            return true;
        }
        // Compare the rest of the candidate; on a difference the scan goes on with the byte
        // after the candidate's first.
        std::uint16_t next = position;
        int matched = 1;
        for (; matched < text.length; ++matched) {
            const std::uint8_t byte = image.byteAt(next++);
            if (byte == kCarriageReturn) {
                return false;
            }
            if (folded(byte) != text.bytes[matched]) {
                break;
            }
        }
        if (matched == text.length) {
            return true;
        }
    }
}

std::optional<std::int16_t> searchDocument(const DocumentImage& image, SearchText text,
                                           std::int16_t startLine, std::uint16_t startByte) {
    const int last = image.indexCount() - 2;
    const auto lineFound = [&](int line) {
        return findInLine(image, text, image.lineStart(static_cast<std::int16_t>(line)));
    };

    if (startLine >= 0 && startLine <= last) {
        const std::uint16_t start = image.lineStart(startLine);
        const int length = image.lineStart(static_cast<std::int16_t>(startLine + 1)) - start - 2;
        if (startByte < length &&
            findInLine(image, text, static_cast<std::uint16_t>(start + startByte))) {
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
