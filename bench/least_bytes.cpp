#include "least_bytes.h"

#include <cstring>
#include <vector>

#include "bench_console.h"
#include "bench_document.h"
#include "document/document_image.h"
#include "platform/cp437.h"
#include "platform/scripted_console.h"
#include "viewer/command_loop.h"

namespace selfdoc::bench {
namespace {

bool isBlankGlyph(std::uint8_t c) {
    return c == 0x20 || c == 0x00 || c == 0xFF;
}

// Two cells look the same when they hold the same glyph in the same colours, or are both
// blank on the same background: a blank shows no foreground.
bool looksSame(const Cell& a, const Cell& b) {
    if (isBlankGlyph(a.character) && isBlankGlyph(b.character)) {
        return (a.attribute & 0x70) == (b.attribute & 0x70);
    }
    return a == b;
}

std::size_t digits(int n) {
    return n >= 10 ? 2 : 1;
}

std::size_t sgrCost(std::uint8_t from, std::uint8_t to) {
    std::size_t parts = 0;
    std::size_t length = 3;  // ESC [ ... m
    if ((from & 0x0F) != (to & 0x0F)) {
        ++parts;
        length += 2;
    }
    if ((from & 0x70) != (to & 0x70)) {
        ++parts;
        length += 2;
    }
    if ((from & 0x80) != (to & 0x80)) {
        ++parts;
        length += (to & 0x80) ? 1 : 2;
    }
    return parts == 0 ? 0 : length + parts - 1;
}

// Bytes to bring a terminal showing `shown` to `wanted`, from cursor (row, column).
std::size_t diffCost(const TextScreen& shown, const TextScreen& wanted, int row = 0, int column = 0,
                     std::uint8_t attribute = 0x07) {
    std::size_t bytes = 0;
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            const Cell& want = wanted.cell(r, c);
            if (looksSame(shown.cell(r, c), want)) {
                continue;
            }
            if (r != row || c != column) {
                bytes += (r == row + 1 && c == 0) ? 2 : 4 + digits(r + 1) + digits(c + 1);
            }
            bytes += sgrCost(attribute, want.attribute);
            attribute = want.attribute;
            bytes += cp437::utf8Glyph(want.character).size();
            row = r;
            column = c + 1;
        }
    }
    return bytes;
}

}  // namespace

LeastBytes leastBytes(const std::string& utf8Document, const std::string& title) {
    const std::vector<std::uint8_t> imageBytes = layoutImage(bench::storedForm(utf8Document));
    const DocumentImage image(imageBytes);
    std::vector<std::uint8_t> titleText(kTitleLength, ' ');
    titleText[0] = titleText[kTitleLength - 1] = 0;
    std::memcpy(titleText.data() + 1 + (78 - title.size()) / 2, title.data(), title.size());

    // First frame, then Down, then PgDn.
    const std::vector<KeyEvent> keys = {{0, 0x50}, {0, 0x51}};
    ScriptedConsole console(keys);
    std::vector<TextScreen> screens;
    console.onKeyWait([&screens](const TextScreen& s, std::size_t) { screens.push_back(s); });
    NoFiles files;
    Viewer viewer(image, titleText.data(), console, files);
    runViewer(viewer);

    LeastBytes least;
    const TextScreen blank;
    least.firstFrame = 4 + diffCost(blank, screens[0]);

    // A scroll region over the window, a line feed at its bottom, the region reset.
    TextScreen scrolled = screens[0];
    scrolled.scroll({1, 0, 24, kScreenColumns}, 1, 0x07);
    const std::size_t scroll = 7 + 5 + 1 + 3;
    TextScreen afterWindow = screens[1];
    for (int c = 0; c < kScreenColumns; ++c) {  // the status row is counted apart
        afterWindow.setCursor(24, c);
        afterWindow.writeCharAttr(screens[0].cell(24, c).character,
                                  screens[0].cell(24, c).attribute, 1);
    }
    least.lineScroll = scroll + diffCost(scrolled, afterWindow, 23, 0);
    least.rowCounter = diffCost(afterWindow, screens[1], 23, 80) + 4;  // and back to column 79
    least.page = diffCost(screens[1], screens[2], 24, 79);
    return least;
}

}  // namespace selfdoc::bench
