// The screen's journal replayed on the terminal: its scrolls and the moves it was told of as
// scrolls of the band, or as cells shifted along their rows.
#include <algorithm>
#include <cstdlib>

#include "base/decimal_text.h"
#include "terminal/presenter.h"
#include "terminal/presenter_parts.h"

namespace selfdoc {

using namespace presenter_parts;

void Presenter::replayJournal(const TextScreen& screen) {
    if (screen.journalOverflowed()) {
        rowsToCompare_ = kAllRows;
        return;
    }
    for (int i = 0; i < screen.journalLength(); ++i) {
        const ScrollRecord& record = screen.journal()[i];
        if (record.hint) {
            followMove(screen, record);
        } else {
            replayScroll(screen, record);
        }
    }
}

// A scroll the screen performed: its rows changed unless the terminal scrolls them too, which
// it does where that keeps enough of what they show (not, say, rows that are all blank).
void Presenter::replayScroll(const TextScreen& screen, const ScrollRecord& scroll) {
    const int top = std::max(scroll.rect.top - hiddenRows_, 0);
    const int bottom = std::min(scroll.rect.bottom - hiddenRows_, visibleRows_);
    const bool wholeWidth = scroll.rect.left == 0 && scroll.rect.right == kScreenColumns;
    const bool followed = wholeWidth && bottom - top > std::abs(scroll.rows) &&
                          scrollPays(screen, top, bottom, scroll.rows);
    if (followed) {
        scrollBand(top, bottom, scroll.rows, scroll.fill);
    }
    if (!followed || top + hiddenRows_ != scroll.rect.top) {
        compareRows(top, bottom);  // not followed, or followed without the hidden rows
    }
}

bool Presenter::scrollPays(const TextScreen& screen, int top, int bottom, int rows) const {
    constexpr int kWorthScrolling = 16;  // cells kept, less cells kept without it
    int gain = 0;
    for (int row = top; row < bottom; ++row) {
        const int from = row - rows;
        if (from >= top && from < bottom) {
            gain += cellsKept(screen, row, from, 0) - cellsKept(screen, row, row, 0);
        }
    }
    return gain > kWorthScrolling;
}

// A move the screen was told of: the terminal follows it where the rows it keeps are worth
// more than the sequences that move them.
void Presenter::followMove(const TextScreen& screen, const ScrollRecord& move) {
    const int top = std::max(move.rect.top - hiddenRows_, 0);
    const int bottom = std::min(move.rect.bottom - hiddenRows_, visibleRows_);
    if (bottom - top <= std::abs(move.rows)) {
        return;
    }
    compareRows(top, bottom);
    const bool wholeWidth = move.rect.left == 0 && move.rect.right == kScreenColumns;
    if (move.columns == 0 && wholeWidth) {
        if (scrollPays(screen, top, bottom, move.rows)) {
            const int freed = move.rows > 0 ? top : bottom - 1;
            scrollBand(top, bottom, move.rows,
                       screen.cell(freed + hiddenRows_, kScreenColumns - 1).attribute);
        }
        return;
    }
    // Cells shifted along a row push the rest of it past the terminal's edge, or pull in what
    // stands there: only where the screen's rows end at that edge.
    if (move.rows == 0 && sequences_.shiftCharacters && sequences_.erasesFill &&
        move.rect.right == kScreenColumns && size_.columns == kScreenColumns) {
        shiftRows(screen, top, bottom, move.rect.left, move.columns);
    }
}

void Presenter::shiftRows(const TextScreen& screen, int top, int bottom, int left, int columns) {
    constexpr int kWorthShifting = 8;  // a move and the sequence
    const int count = std::abs(columns);
    for (int row = top; row < bottom; ++row) {
        if (cellsKept(screen, row, row, columns, left) - cellsKept(screen, row, row, 0, left) <=
            kWorthShifting) {
            continue;
        }
        // The blanks that come in take the background set.
        const int enters = columns > 0 ? left : kScreenColumns - 1;
        const std::uint8_t fill = erasedAs(screen.cell(row + hiddenRows_, enters).attribute);
        moveTo(row, left);
        setBackground(fill);
        out_ += csiCount(count, columns > 0 ? '@' : 'P');
        auto& cells = shown_[row];
        if (columns > 0) {
            std::copy_backward(cells.begin() + left, cells.end() - count, cells.end());
            std::fill(cells.begin() + left, cells.begin() + left + count, Cell{0x20, fill});
        } else {
            std::copy(cells.begin() + left + count, cells.end(), cells.begin() + left);
            std::fill(cells.end() - count, cells.end(), Cell{0x20, fill});
        }
    }
}

int Presenter::cellsKept(const TextScreen& screen, int row, int shownRow, int columns,
                         int left) const {
    int kept = 0;
    for (int column = left; column < kScreenColumns; ++column) {
        // Four cells that are the very cells shown count whole, without a look at each: a
        // scroll asks this of every row of the band twice.
        if (columns == 0 && column % 4 == 0 &&
            sameCells(&shown_[shownRow][column], &screen.cell(row + hiddenRows_, column), 4)) {
            kept += 4;
            column += 3;
            continue;
        }
        const int from = column - columns;
        if (from >= left && from < kScreenColumns &&
            looksSame(shown_[shownRow][from], screen.cell(row + hiddenRows_, column))) {
            ++kept;
        }
    }
    return kept;
}

void Presenter::compareRows(int top, int bottom) {
    for (int row = std::max(top, 0); row < bottom; ++row) {
        rowsToCompare_ |= RowSet{1} << row;
    }
}

// Moves terminal rows [top, bottom) by `rows` (negative is up), as the screen did.
void Presenter::scrollBand(int top, int bottom, int rows, std::uint8_t scrollFill) {
    wrapPending_ = false;
    const std::uint8_t fill = erasedAs(scrollFill);
    if (sequences_.scrollsFill) {
        setBackground(fill);  // rows scrolled in take the background set
    }
    setBand(top, bottom);
    const int count = std::abs(rows);
    if (rows < 0 ? sequences_.scrollUp : sequences_.scrollDown) {
        // SU and SD move the band's rows without moving the cursor.
        out_ += csiCount(count, rows < 0 ? 'S' : 'T');
    } else {
        // A line feed at the bottom margin, a reverse line feed at the top one: what every
        // terminal with a band has.
        const int column = cursorColumn_ == kUnknown ? 0 : cursorColumn_;
        moveTo(rows < 0 ? bottom - 1 : top, column);
        for (int k = 0; k < count; ++k) {
            out_ += rows < 0 ? "\n" : "\x1BM";
        }
    }

    const std::array<Cell, kScreenColumns> blank = [fill] {
        std::array<Cell, kScreenColumns> r;
        r.fill({0x20, fill});
        return r;
    }();
    if (rows < 0) {
        for (int row = top; row < bottom; ++row) {
            shown_[row] = row + count < bottom ? shown_[row + count] : blank;
        }
    } else {
        for (int row = bottom - 1; row >= top; --row) {
            shown_[row] = row - count >= top ? shown_[row - count] : blank;
        }
    }
    moveUnfilled(top, bottom, rows);
    // A row already to be compared (one a scroll that was followed only in part left wrong)
    // takes that along: what the terminal shows there has moved with the band.
    RowSet carried = 0;
    for (int row = top; row < bottom; ++row) {
        const int from = row - rows;
        if (from >= top && from < bottom && (rowsToCompare_ & RowSet{1} << from) != 0) {
            carried |= RowSet{1} << row;
        }
    }
    rowsToCompare_ |= carried;
}

void Presenter::moveUnfilled(int top, int bottom, int rows) {
    RowSet moved = unfilled_;
    for (int row = top; row < bottom; ++row) {
        const RowSet bit = RowSet{1} << row;
        const int from = row - rows;
        const bool cameIn = from < top || from >= bottom;
        const bool unfilled =
            cameIn ? !sequences_.scrollsFill : (unfilled_ & RowSet{1} << from) != 0;
        moved = unfilled ? moved | bit : moved & ~bit;
    }
    unfilled_ = moved;
}

void Presenter::setBand(int top, int bottom) {
    wrapPending_ = false;
    if (bandTop_ == top && bandBottom_ == bottom) {
        return;
    }
    if (top == 0 && bottom == size_.rows) {
        resetBand();
        return;
    }
    out_ += "\x1B[";
    appendDecimal(out_, top + 1);
    out_ += ';';
    appendDecimal(out_, bottom);
    out_ += 'r';
    bandTop_ = top;
    bandBottom_ = bottom;
    cursorRow_ = 0;  // setting the band homes the cursor
    cursorColumn_ = 0;
}

void Presenter::resetBand() {
    wrapPending_ = false;
    out_ += "\x1B[r";
    bandTop_ = 0;
    bandBottom_ = size_.rows;
    cursorRow_ = 0;
    cursorColumn_ = 0;
}

}  // namespace selfdoc
