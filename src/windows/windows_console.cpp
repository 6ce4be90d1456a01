/*
 * Turns console events into PC keys and keeps the window in step with the text screen. readKey()
 * calls present() before each wait, and present() compares the screen with shown_, the copy of
 * what the window holds. valid_ says whether that copy can be relied on: a resize or a repaint
 * request clears it, and the next frame then draws everything.
 */
#include "windows/windows_console.h"

#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "pc/screen_placement.h"
#include "windows/console_keys.h"

namespace selfdoc {
namespace {

constexpr int kNoticeWidth = 256;  // columns of a small window blanked for the notice
constexpr std::uint16_t kNoticeAttribute = kNormalAttribute;

}  // namespace

ConsoleCell consoleCellFor(const Cell& cell) {
    if (cell.character == 0x00 || cell.character == 0xFF) {
        return {u' ', cell.attribute};
    }
    return {static_cast<char16_t>(cp437::codePoint(cell.character)), cell.attribute};
}

KeyEvent WindowsConsole::readKey() {
    if (ended_) {
        return keys::kEsc;
    }
    // Repeats are handed out without a new frame or wait: a repeatCount of 3 returns the key now
    // and leaves repeats_ at 2 for the next two calls.
    if (repeats_ > 0) {
        --repeats_;
        return repeated_;
    }
    while (true) {
        present();
        const ConsoleEvent event = host_.readEvent();
        switch (event.kind) {
            case ConsoleEvent::Kind::End:
                ended_ = true;
                return keys::kEsc;
            case ConsoleEvent::Kind::Resized:
                valid_ = false;
                break;
            case ConsoleEvent::Kind::Key:
                if (const auto key = pcKeyFor(event.key)) {
                    repeated_ = *key;
                    repeats_ = event.key.repeatCount > 1 ? event.key.repeatCount - 1 : 0;
                    return *key;
                }
                break;
        }
    }
}

void WindowsConsole::present() {
    screen().clearJournal();  // a rectangle write is as cheap as a scroll here
    const ConsoleSize size = host_.windowSize();
    if (size != size_) {
        valid_ = false;
        size_ = size;
    }
    const Placement placement = placeScreen(size.columns, size.rows);
    if (!placement.fits) {
        // While the window is too small, valid_ means that the notice is up, so it is drawn again
        // only after something has cleared the flag.
        if (!valid_) {
            showNotice(size);
        }
        return;
    }
    const int hidden = placement.hiddenRows;
    // first starts past the end and last before the start, so a frame without changes leaves last
    // < first and writes nothing. Changes in rows 3 and 7 send rows 3 to 7; with row 0 hidden they
    // land on window rows 2 to 6.
    int first = kScreenRows;
    int last = -1;
    for (int row = hidden; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const ConsoleCell cell = consoleCellFor(screen().cell(row, column));
            if (!valid_ || shown_[row][column] != cell) {
                shown_[row][column] = cell;
                first = row < first ? row : first;
                last = row;
            }
        }
    }
    valid_ = true;
    if (last >= first) {
        host_.writeCells(first - hidden, 0, last - first + 1, kScreenColumns, shown_[first].data());
    }
    const CursorPosition cursor = screen().cursor();
    host_.setCursor(cursor.row < hidden ? 0 : cursor.row - hidden, cursor.column);
}

// Blanks the window row by row and writes the notice on its first row.
void WindowsConsole::showNotice(ConsoleSize size) {
    valid_ = true;
    const int columns = size.columns < kNoticeWidth ? size.columns : kNoticeWidth;
    if (columns <= 0 || size.rows <= 0) {
        return;
    }
    const SizeNotice notice = sizeNotice(size.columns, size.rows);
    const int length = static_cast<int>(notice.length);
    std::array<ConsoleCell, kNoticeWidth> row{};
    for (int r = 0; r < size.rows; ++r) {
        for (int i = 0; i < columns; ++i) {
            row[i] = {r == 0 && i < length ? static_cast<char16_t>(notice.text[i]) : u' ',
                      kNoticeAttribute};
        }
        host_.writeCells(r, 0, 1, columns, row.data());
    }
    // The cursor follows the notice, or stands in the last column when the text fills or exceeds
    // the width.
    host_.setCursor(0, length < columns ? length : columns - 1);
}

}  // namespace selfdoc
