#include "least_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench_console.h"
#include "bench_document.h"
#include "image/document_image.h"
#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "pc/scripted_console.h"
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
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The shortest of CR, LF, CUF, CUB and CUP that takes the cursor from one place to another.
std::size_t moveCost(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (fromRow == toRow && fromColumn == toColumn) {
        return 0;
    }
    std::size_t best = 4 + digits(toRow + 1) + digits(toColumn + 1);  // CSI r ; c H
    if (fromRow == toRow) {
        const int n = toColumn - fromColumn;
        if (toColumn == 0) {
            best = 1;  // CR
        } else {
            best = std::min(best, 3 + (std::abs(n) > 1 ? digits(std::abs(n)) : 0));
        }
    } else if (toRow < fromRow) {  // CUU, then CR to the row's start
        const int n = fromRow - toRow;
        const std::size_t up = 3 + (n > 1 ? digits(n) : 0);
        if (toColumn == 0) {
            best = std::min(best, up + 1);
        } else if (toColumn == fromColumn) {
            best = std::min(best, up);
        }
    } else if (toRow > fromRow && toRow - fromRow <= 3) {
        const auto feeds = static_cast<std::size_t>(toRow - fromRow);
        if (toColumn == 0) {
            best = std::min(best, 1 + feeds);
        } else if (toColumn == fromColumn) {
            best = std::min(best, feeds);
        }
    }
    return best;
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

// Bytes to bring a terminal showing `shown` to `wanted`, from cursor (row, column): each cell
// that looks different is written after the shortest move to it, and a row whose changed
// cells end in blanks of one background to the row's end clears them with EL. A short gap
// on a row is written over when that costs less than the move.
std::size_t diffCost(const TextScreen& shown, const TextScreen& wanted, int row = 0, int column = 0,
                     std::uint8_t attribute = 0x07) {
    std::size_t bytes = 0;
    for (int r = 0; r < kScreenRows; ++r) {
        int tail = kScreenColumns;
        while (tail > 0 && isBlankGlyph(wanted.cell(r, tail - 1).character) &&
               (wanted.cell(r, tail - 1).attribute & 0x70) ==
                   (wanted.cell(r, kScreenColumns - 1).attribute & 0x70)) {
            --tail;
        }
        for (int c = 0; c < kScreenColumns; ++c) {
            const Cell& want = wanted.cell(r, c);
            if (looksSame(shown.cell(r, c), want)) {
                continue;
            }
            std::size_t move = moveCost(row, column, r, c);
            if (r == row && c > column) {  // or write the cells between, if that is shorter
                std::size_t through = 0;
                std::uint8_t pen = attribute;
                for (int k = column; k < c; ++k) {
                    through += sgrCost(pen, wanted.cell(r, k).attribute) +
                               cp437::utf8Glyph(wanted.cell(r, k).character).size();
                    pen = wanted.cell(r, k).attribute;
                }
                move = std::min(move, through + sgrCost(pen, attribute));
            }
            bytes += move;
            if (c >= tail) {  // the rest of the row is blank: EL
                bytes += sgrCost(attribute & 0x70, want.attribute & 0x70) + 3;
                attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (want.attribute & 0x70));
                row = r;
                column = c;
                break;
            }
            bytes += sgrCost(attribute, want.attribute);
            attribute = want.attribute;
            bytes += cp437::utf8Glyph(want.character).size();
            row = r;
            column = std::min(c + 1, kScreenColumns - 1);
        }
    }
    return bytes;
}

}  // namespace

LeastBytes leastBytes(const std::string& utf8Document, const std::string& title) {
    const std::vector<std::uint8_t> imageBytes = layoutImage(bench::storedForm(utf8Document));
    const DocumentImage image(imageBytes);
    const TitleText titleText = bench::titleText(title);

    // First frame, then Down, then PgDn.
    const std::vector<KeyEvent> keys = {keys::kDown, keys::kPgDn};
    ScriptedConsole console(keys);
    std::vector<TextScreen> screens;
    console.onKeyWait([&screens](const TextScreen& s, std::size_t) { screens.push_back(s); });
    NoFiles files;
    Viewer viewer(image, titleText.data(), console, files);
    runViewer(viewer);

    LeastBytes least;
    const TextScreen blank;
    least.firstFrame = 4 + diffCost(blank, screens[0]);

    // SU, with the scroll band over the window already set; the cursor waits on the status
    // row's last cell.
    TextScreen scrolled = screens[0];
    scrolled.scroll({1, 0, 24, kScreenColumns}, 1, 0x07);
    const std::size_t scroll = 3;
    TextScreen afterWindow = screens[1];
    for (int c = 0; c < kScreenColumns; ++c) {  // the status row is counted apart
        afterWindow.setCursor(24, c);
        afterWindow.writeCharAttr(screens[0].cell(24, c).character,
                                  screens[0].cell(24, c).attribute, 1);
    }
    least.lineScroll = scroll + diffCost(scrolled, afterWindow, 24, 79);
    // The cursor starts after the exposed row and ends on the status row's last cell.
    least.rowCounter = diffCost(afterWindow, screens[1], 23, 0) + 4;
    least.page = diffCost(screens[1], screens[2], 24, 79);
    return least;
}

}  // namespace selfdoc::bench
