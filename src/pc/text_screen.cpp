/*
 * Carries out the screen services on the cell array and keeps two records in step with it:
 * changedRows_, the rows to compare, and journal_, the moves to replay. Character writes mark
 * their rows through markRows; scroll marks rows too, or shifts existing marks through moveMarks
 * when whole rows move. Scrolls and hints both enter the journal through record. teletype falls
 * into scroll when the cursor leaves the bottom row. Cell indexing relies on setCursor and
 * teletype keeping cursor_ inside the page.
 */
#include "pc/text_screen.h"

#include <algorithm>
#include <cstdlib>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// Cuts a rectangle to the page, so a bottom of 30 becomes 25. Corners in the wrong order stay so;
// the callers reject them by their height and width.
ScreenRect clipped(const ScreenRect& r) {
    return {std::clamp(r.top, 0, kScreenRows), std::clamp(r.left, 0, kScreenColumns),
            std::clamp(r.bottom, 0, kScreenRows), std::clamp(r.right, 0, kScreenColumns)};
}

}  // namespace

void TextScreen::setCursor(int row, int column) {
    cursor_ = {std::clamp(row, 0, kScreenRows - 1), std::clamp(column, 0, kScreenColumns - 1)};
}

void TextScreen::scroll(const ScreenRect& rect, int count, std::uint8_t fill) {
    const ScreenRect r = clipped(rect);
    const int height = r.bottom - r.top;
    if (height <= 0 || r.right <= r.left) {
        return;
    }
    const int distance = count < 0 ? -count : count;
    const Cell blank{0x20, fill};
    const bool wholeWidth = r.left == 0 && r.right == kScreenColumns;
    // Only a whole-width move carries entire rows along, marks included. A narrower one mixes
    // moved and unmoved cells in a row, and a blank moves nothing, so both mark every row.
    if (distance == 0 || distance >= height || !wholeWidth) {
        markRows(r.top, r.bottom);
    } else {
        moveMarks(r, count > 0 ? -distance : distance);
    }
    if (distance == 0 || distance >= height) {
        for (int row = r.top; row < r.bottom; ++row) {
            std::fill(cells_[row].begin() + r.left, cells_[row].begin() + r.right, blank);
        }
        // A distance beyond the height is journalled as the height itself, with its direction
        // kept: 40 up on a 25-row rectangle is recorded as -25.
        if (distance != 0) {
            record({r, count > 0 ? -height : height, fill});
        }
        return;
    }
    if (count > 0) {  // up: row r.top + distance moves to r.top
        // Top to bottom, so that each row is read before it is overwritten. With rows [5, 10) and
        // distance 2, row 5 takes row 7 and row 7 then takes row 9; rows 8 and 9 are blanked.
        for (int row = r.top; row < r.bottom; ++row) {
            auto& to = cells_[row];
            if (row + distance < r.bottom) {
                const auto& from = cells_[row + distance];
                std::copy(from.begin() + r.left, from.begin() + r.right, to.begin() + r.left);
            } else {
                std::fill(to.begin() + r.left, to.begin() + r.right, blank);
            }
        }
    } else {
        // The other way round for a move down: from the bottom up, or the upper rows would be
        // copied over rows not yet read.
        for (int row = r.bottom - 1; row >= r.top; --row) {
            auto& to = cells_[row];
            if (row - distance >= r.top) {
                const auto& from = cells_[row - distance];
                std::copy(from.begin() + r.left, from.begin() + r.right, to.begin() + r.left);
            } else {
                std::fill(to.begin() + r.left, to.begin() + r.right, blank);
            }
        }
    }
    record({r, count > 0 ? -distance : distance, fill});
}

void TextScreen::writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) {
    // The cells follow one another in video memory, so a run longer than the rest of the row
    // goes on into the next rows, up to the end of the page.
    const int start = cursor_.row * kScreenColumns + cursor_.column;
    // A negative count writes nothing. The cursor stays where it is, whatever the count.
    const int end = std::min(kScreenRows * kScreenColumns, start + std::max(count, 0));
    for (int at = start; at < end; ++at) {
        cells_[at / kScreenColumns][at % kScreenColumns] = {character, attribute};
    }
    if (end > start) {
        // From row 2, column 78, five cells run from 238 to 242, so rows [2, 4) are marked.
        markRows(start / kScreenColumns, (end - 1) / kScreenColumns + 1);
    }
}

void TextScreen::teletype(std::uint8_t character) {
    switch (character) {
        case kBell:
            ++bellsRung_;
            return;
        case kCarriageReturn:
            cursor_.column = 0;
            return;
        case kLineFeed:
            break;
        default:
            // The attribute already in the cell is kept; only the character changes.
            cells_[cursor_.row][cursor_.column].character = character;
            markRows(cursor_.row, cursor_.row + 1);
            if (++cursor_.column < kScreenColumns) {
                return;
            }
            cursor_.column = 0;
            break;
    }
    // Line feed, or the end of a row: one row down, scrolling the whole screen at the bottom.
    if (++cursor_.row == kScreenRows) {
        cursor_.row = kScreenRows - 1;
        // The new bottom row takes the attribute of the lower right cell, read before the scroll
        // moves it.
        const Cell& last = cells_[kScreenRows - 1][kScreenColumns - 1];
        scroll({0, 0, kScreenRows, kScreenColumns}, 1, last.attribute);
    }
}

void TextScreen::noteMoved(const ScreenRect& rect, int rows, int columns) {
    const ScreenRect r = clipped(rect);
    // An empty rectangle ends here too, since no distance is less than a height of 0.
    if ((rows == 0 && columns == 0) || std::abs(rows) >= r.bottom - r.top ||
        std::abs(columns) >= r.right - r.left) {
        return;
    }
    ScrollRecord move{r, rows, 0, columns, true};
    record(move);
}

void TextScreen::clearJournal() {
    journalLength_ = 0;
    journalOverflowed_ = false;
    // The cells, the cursor and the bell count stay. A new screen starts with all rows marked
    // instead, so the first comparison covers the whole page.
    changedRows_ = 0;
}

void TextScreen::markRows(int top, int bottom) {
    for (int row = top; row < bottom; ++row) {
        changedRows_ |= RowSet{1} << row;
    }
}

// The marks of rows [rect.top, rect.bottom) follow their rows `rows` down (negative: up); the
// rows left behind were blanked, which changed them.
void TextScreen::moveMarks(const ScreenRect& rect, int rows) {
    // The new marks are built in a copy, as the old ones are still being read. For a scroll up by
    // 1 over the page, row 3 takes the mark of row 4, and row 24, whose source would be row 25, is
    // marked as blanked.
    RowSet moved = changedRows_;
    for (int row = rect.top; row < rect.bottom; ++row) {
        const int from = row - rows;
        const bool changed =
            from < rect.top || from >= rect.bottom || (changedRows_ & (RowSet{1} << from)) != 0;
        moved = changed ? moved | (RowSet{1} << row) : moved & ~(RowSet{1} << row);
    }
    changedRows_ = moved;
}

// When the journal is full the earlier entries stay and the new one is dropped; the flag lasts
// until clearJournal.
void TextScreen::record(const ScrollRecord& scroll) {
    if (journalLength_ == kJournalCapacity) {
        journalOverflowed_ = true;
        return;
    }
    journal_[journalLength_++] = scroll;
}

void ScreenConsole::scrollUp(int count, int top, int left, int bottom, int right,
                             std::uint8_t fill) {
    screen_.scroll({top, left, bottom + 1, right + 1}, count, fill);
}

void ScreenConsole::scrollDown(int count, int top, int left, int bottom, int right,
                               std::uint8_t fill) {
    screen_.scroll({top, left, bottom + 1, right + 1}, -count, fill);
}

}  // namespace selfdoc
