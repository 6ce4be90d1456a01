/*
 * Builds the text and keys a viewer test starts from, runs the viewer on them and keeps what it
 * showed. ViewerRun records the screen and view at each wait for a key and adds the final screen
 * when the run returns, while RecordingFiles logs each file call and answers with the result the
 * test chose. The remaining functions reduce screens to text, attributes or a list of differences
 * that a test can compare.
 */
#include "support/viewer_fixture.h"

#include <cstdio>
#include <cstring>

#include "viewer/command_loop.h"

namespace selfdoc::testing {
std::vector<KeyEvent> typed(std::string_view text) {
    std::vector<KeyEvent> keys;
    for (char c : text) {
        keys.push_back(typed(c));
    }
    return keys;
}

std::vector<std::uint8_t> storedText(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> text;
    for (const std::string& line : lines) {
        text.insert(text.end(), line.begin(), line.end());
        // Every line gets its CR LF, the last one too: "ab" alone is stored as four bytes, and no
        // lines at all as none.
        text.push_back(kCarriageReturn);
        text.push_back(kLineFeed);
    }
    return text;
}

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

std::vector<std::uint8_t> storedText(std::initializer_list<std::string_view> lines) {
    return storedText(std::vector<std::string>(lines.begin(), lines.end()));
}

FileServices::Opened RecordingFiles::createFile(const std::uint8_t* name) {
    // The name is read up to its zero byte, so it must have one. The call is logged even when it
    // is set to fail.
    calls.push_back("create " + std::string(reinterpret_cast<const char*>(name)));
    return createSucceeds ? Opened(3) : Opened(createError);
}

FileServices::Opened RecordingFiles::openFile(const std::uint8_t* name) {
    calls.push_back("open " + std::string(reinterpret_cast<const char*>(name)));
    return openSucceeds ? Opened(4) : Opened(openError);
}

FileError RecordingFiles::write(Handle, const std::uint8_t* data, std::uint16_t count) {
    calls.push_back("write " + std::to_string(count));
    // The bytes are kept whatever writeError says, so a test of a failing write still sees what
    // was sent.
    written.insert(written.end(), data, data + count);
    return writeError;
}

FileError RecordingFiles::close(Handle) {
    calls.push_back("close");
    return closeError;
}

ViewerRun::ViewerRun(std::vector<std::uint8_t> text, std::vector<KeyEvent> keys,
                     std::string_view title)
    : imageBytes_(layoutImage(text)),
      image_(imageBytes_),
      title_(kTitleLength, ' '),
      keys_(std::move(keys)),
      console_(keys_),
      viewer_(image_, title_.data(), console_, files_) {
    // The viewer already has a pointer to this buffer, so the title is filled in place, without
    // resizing. "ab" becomes a zero byte, a, b, blanks and a closing zero byte; a longer title is
    // cut at 78 bytes.
    title_[0] = 0;
    title_[kTitleLength - 1] = 0;
    std::memcpy(title_.data() + 1, title.data(), std::min<std::size_t>(title.size(), 78));
    // The callback holds this object's address, so it is tied to this very ViewerRun. Screens and
    // views are added in pairs, so equal indexes belong to the same wait.
    console_.onKeyWait([this](const TextScreen& screen, std::size_t) {
        screens_.push_back(screen);
        views_.push_back(viewer_.view);
    });
}

void ViewerRun::run() {
    runViewer(viewer_);
    // This last screen has no view to go with it, so a run leaves one more screen than views.
    screens_.push_back(console_.screen());
}

void ViewerRun::runFrom(const ViewState& view) {
    // The view is set first because the loop is entered directly, not through runViewer, and
    // starts from it with a full redraw.
    viewer_.view = view;
    runCommandLoop(viewer_, Reentry::FullRedraw);
    screens_.push_back(console_.screen());
}

std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 0; column < kScreenColumns; ++column) {
        // The character code is kept as one raw byte, not turned into UTF-8, so that an index in
        // the string is a column.
        text += static_cast<char>(screen.cell(row, column).character);
    }
    return text;
}

std::string rowText(const TextScreen& screen, int row, int from, int to) {
    // The column `to` is left out: 2 to 5 gives columns 2, 3 and 4.
    return rowText(screen, row).substr(from, to - from);
}

std::vector<std::string> screenDifferences(const TextScreen& before, const TextScreen& after) {
    const auto describe = [](const Cell& cell) {
        char text[24];
        // Printable ASCII is shown as itself, as in 'A' 0x07; other codes appear in hexadecimal,
        // as in 0xDB 0x07.
        if (cell.character >= 0x20 && cell.character < 0x7F) {
            std::snprintf(text, sizeof text, "'%c' 0x%02X", cell.character, cell.attribute);
        } else {
            std::snprintf(text, sizeof text, "0x%02X 0x%02X", cell.character, cell.attribute);
        }
        return std::string(text);
    };
    std::vector<std::string> differences;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& a = before.cell(row, column);
            const Cell& b = after.cell(row, column);
            if (!(a == b)) {
                differences.push_back("row " + std::to_string(row) + " col " +
                                      std::to_string(column) + ": " + describe(a) + " -> " +
                                      describe(b));
            }
        }
    }
    // A moved cursor adds a single entry after the cells, without its positions.
    if (before.cursor().row != after.cursor().row ||
        before.cursor().column != after.cursor().column) {
        differences.push_back("cursor");
    }
    return differences;
}

std::vector<std::uint8_t> rowAttributes(const TextScreen& screen, int row) {
    std::vector<std::uint8_t> attributes;
    for (int column = 0; column < kScreenColumns; ++column) {
        attributes.push_back(screen.cell(row, column).attribute);
    }
    return attributes;
}

}  // namespace selfdoc::testing
