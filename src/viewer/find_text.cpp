#include "viewer/find_text.h"

#include <algorithm>

#include "viewer/field_editor.h"
#include "viewer/frame.h"
#include "viewer/line_renderer.h"
#include "viewer/status_message.h"

namespace selfdoc {
namespace {

constexpr std::array<std::uint8_t, kSearchPromptLength> makeSearchPrompt() {
    constexpr char kLabel[] = "Enter string:";
    std::array<std::uint8_t, kSearchPromptLength> prompt{};
    prompt[0] = kCarriageReturn;
    int at = 1;
    for (int i = 0; kLabel[i] != 0; ++i) {
        prompt[at++] = static_cast<std::uint8_t>(kLabel[i]);
    }
    while (at < kSearchPromptLength - 1) {
        prompt[at++] = ' ';
    }
    prompt[at] = 0;
    return prompt;
}

// Letters a to z count as their capitals; every other byte as itself.
constexpr std::uint8_t folded(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 0x20) : byte;
}

const std::uint8_t* searchText(const Viewer& viewer) {
    return viewer.searchField.text.data();
}

constexpr std::string_view kNothingToContinue = "Nothing to continue: F finds a text";

// Says that the search text is nowhere in the document, and beeps; the window stays.
Reentry reportNotFound(Viewer& viewer) {
    const std::uint8_t* text = searchText(viewer);
    if (text[0] == 0) {
        showStatusMessage(viewer, {kNothingToContinue});
    } else {
        const std::string_view searched(reinterpret_cast<const char*>(text), viewer.searchLength);
        showStatusMessage(viewer, {"Not found: \"", searched, "\""});
    }
    ringBell(viewer);
    return Reentry::StatusRedraw;
}

}  // namespace

const std::array<std::uint8_t, kSearchPromptLength> searchPrompt = makeSearchPrompt();

bool findInLine(const Viewer& viewer, std::uint16_t position) {
    const std::uint8_t* text = searchText(viewer);
    if (text[0] == 0) {
        // Nothing to look for. Comparing would match the zero bytes a document may hold.
        return false;
    }
    const DocumentImage& image = viewer.image;
    while (true) {
        const std::uint8_t first = image.byteAt(position++);
        if (first == kCarriageReturn) {
            return false;
        }
        if (folded(first) != text[0]) {
            continue;
        }
        if (viewer.searchLength <= 1) {
            return true;
        }
        // Compare the rest of the candidate; on a difference the scan goes on with the byte
        // after the candidate's first.
        std::uint16_t next = position;
        int matched = 1;
        for (; matched < viewer.searchLength; ++matched) {
            const std::uint8_t byte = image.byteAt(next++);
            if (byte == kCarriageReturn) {
                return false;
            }
            if (folded(byte) != text[matched]) {
                break;
            }
        }
        if (matched == viewer.searchLength) {
            return true;
        }
    }
}

std::optional<std::int16_t> searchDocument(const Viewer& viewer, std::int16_t startLine,
                                           std::uint16_t startByte) {
    const DocumentImage& image = viewer.image;
    const int last = image.indexCount() - 2;
    const auto lineFound = [&](int line) {
        return findInLine(viewer, image.lineStart(static_cast<std::int16_t>(line)));
    };

    if (startLine >= 0 && startLine <= last) {
        const std::uint16_t start = image.lineStart(startLine);
        const int length = image.lineStart(static_cast<std::int16_t>(startLine + 1)) - start - 2;
        if (startByte < length &&
            findInLine(viewer, static_cast<std::uint16_t>(start + startByte))) {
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
    ConsoleServices& console = viewer.console;
    // The loop waits at the status row's last cell: the CR returns to column 0 and the
    // prompt overwrites columns 0 to 78, keeping the status row's attribute.
    for (const std::uint8_t c : searchPrompt) {
        if (c == 0) {
            break;
        }
        console.teletype(c);
    }
    console.setCursor(kStatusRow, kSearchFieldColumn);

    InputField& field = viewer.searchField;
    if (editField(viewer, field) != kEnterCode || field.text[0] == 0) {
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
    const std::optional<std::int16_t> found = searchDocument(
        viewer, viewer.view.topLine, static_cast<std::uint16_t>(viewer.view.columnOffset + 1));
    if (!found) {
        return reportNotFound(viewer);
    }
    viewer.view.topLine = *found;
    viewer.view.columnOffset = 0;
    return Reentry::FullRedraw;
}

Reentry continueFind(Viewer& viewer) {
    const std::optional<std::int16_t> found =
        searchDocument(viewer, static_cast<std::int16_t>(viewer.view.topLine + 1), 0);
    if (!found) {
        return reportNotFound(viewer);
    }
    viewer.view.topLine = *found;
    viewer.view.columnOffset = 0;
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
