// Placement: the frame as a whole, the too-small notice, the clear that starts afresh, and the
// order the rows are updated in.
#include "terminal/presenter.h"

#include <algorithm>

#include "base/decimal_text.h"
#include "terminal/presenter_parts.h"

namespace selfdoc {

using namespace presenter_parts;

const std::string& Presenter::present(TextScreen& screen, TerminalSize size) {
    out_.clear();
    wrapPending_ = false;  // whatever came since, the next glyph is placed first
    if (!(size == size_)) {
        size_ = size;
        invalidate();
    }
    const Placement placement = placeScreen(size.columns, size.rows);
    if (!placement.fits) {
        if (!valid_ || !notice_) {
            showNotice();
        }
        screen.clearJournal();
        ringBells(screen);
        return out_;
    }
    hiddenRows_ = placement.hiddenRows;
    visibleRows_ = kScreenRows - hiddenRows_;
    if (valid_ && !notice_) {
        rowsToCompare_ = screen.changedRows() >> hiddenRows_;
        replayJournal(screen);
    } else {
        repaintAll(screen);
        rowsToCompare_ = kAllRows;
    }
    rowsToCompare_ |= unfilled_;
    for (int row = 0; row < visibleRows_; ++row) {
        // A row that holds the very cells the terminal shows needs nothing.
        const RowSet bit = RowSet{1} << row;
        if ((rowsToCompare_ & ~unfilled_ & bit) != 0 &&
            sameCells(shown_[row].data(), &screen.cell(row + hiddenRows_, 0), kScreenColumns)) {
            rowsToCompare_ &= ~bit;
        }
    }
    screen.clearJournal();
    const int first = firstRowToUpdate(screen);
    for (int k = 0; k < visibleRows_; ++k) {
        const int row = (first + k) % visibleRows_;
        if ((rowsToCompare_ & (RowSet{1} << row)) != 0) {
            updateRow(screen, row);
        }
    }
    const CursorPosition cursor = screen.cursor();
    placeCursor(std::max(cursor.row - hiddenRows_, 0), cursor.column,
                screen.cell(cursor.row, cursor.column).attribute);
    ringBells(screen);
    return out_;
}

void Presenter::ringBells(const TextScreen& screen) {
    for (; bellsRung_ != screen.bellsRung(); ++bellsRung_) {
        out_ += '\a';
    }
}

// Rows are updated from this one on, round to the one above it: a row whose first changed
// cell is in the colours set needs no SGR to begin with (a key often changes one window row
// and the status row's digits, and the colours set are those of whichever came last), else
// the cursor's row, which needs no move.
int Presenter::firstRowToUpdate(const TextScreen& screen) const {
    const int cursorRow = cursorRow_ >= 0 && cursorRow_ < visibleRows_ ? cursorRow_ : 0;
    if (attribute_ == kUnknown) {
        return cursorRow;
    }
    for (int k = 0; k < visibleRows_; ++k) {
        const int row = (cursorRow + k) % visibleRows_;
        if ((rowsToCompare_ & (RowSet{1} << row)) == 0) {
            continue;
        }
        const bool unfilled = (unfilled_ & (RowSet{1} << row)) != 0;
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& want = screen.cell(row + hiddenRows_, column);
            if (unfilled || !looksSame(shown_[row][column], want)) {
                if (want.attribute == attribute_) {
                    return row;
                }
                break;
            }
        }
    }
    return cursorRow;
}

void Presenter::showNotice() {
    out_ += "\x1B[0m\x1B[r\x1B[2J";  // the reset homes the cursor
    if (glyphs_ == GlyphSet::DecGraphics) {
        out_ += kChooseAscii;
        lineDrawing_ = 0;
    }
    // The notice stands at the top left in the terminal's own colours.
    const SizeNotice notice = sizeNotice(size_.columns, size_.rows);
    out_.append(notice.text, notice.length);
    bandTop_ = 0;
    bandBottom_ = size_.rows;
    attribute_ = kUnknown;
    cursorRow_ = kUnknown;
    valid_ = true;
    notice_ = true;
}

// Clears the terminal in the colour of the most blank cells, so that only the others are
// written.
void Presenter::repaintAll(const TextScreen& screen) {
    wrapPending_ = false;
    std::array<int, 256> blanks{};
    for (int row = hiddenRows_; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (isBlank(cell.character)) {
                ++blanks[cell.attribute];
            }
        }
    }
    const std::uint8_t clear = erasedAs(
        static_cast<std::uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin()));
    if (!bandIsFull()) {
        resetBand();
    }
    attribute_ = kUnknown;
    setAttribute(clear);
    out_ += "\x1B[2J";
    for (auto& row : shown_) {
        row.fill({0x20, clear});
    }
    unfilled_ = sequences_.erasesFill ? 0 : kAllRows;
    valid_ = true;
    notice_ = false;
}

}  // namespace selfdoc
