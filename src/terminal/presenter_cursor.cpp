// Cursor motion: the shortest bytes from where the cursor is to where the next cell goes,
// minding the scroll band's margins.
#include "base/decimal_text.h"
#include "terminal/presenter.h"
#include "terminal/presenter_parts.h"

namespace selfdoc {

using namespace presenter_parts;

// Whether LF, CUD or CUU from terminal row `from` ends on row `to`: going down they stop at
// the band's bottom margin (and LF there scrolls) unless they start below it; going up they
// stop at its top margin unless they start above it.
bool Presenter::relativeMoveReaches(int from, int to) const {
    if (bandTop_ == kUnknown) {
        return false;
    }
    const int lastInBand = bandBottom_ - 1;
    if (to > from) {
        return from > lastInBand || to <= lastInBand;
    }
    return from < bandTop_ || to >= bandTop_;
}

void Presenter::moveTo(int row, int column) {
    wrapPending_ = false;
    out_ += movement(cursorRow_, cursorColumn_, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Presenter::placeCursor(int row, int column, std::uint8_t colours) {
    if (savedRow_ == row && savedColumn_ == column &&
        movement(cursorRow_, cursorColumn_, row, column).size() > sizeof kRestoreCursor - 1) {
        out_ += kRestoreCursor;
        wrapPending_ = false;
        cursorRow_ = row;
        cursorColumn_ = column;
        attribute_ = savedAttribute_;
        lineDrawing_ = savedLineDrawing_;
        return;
    }
    moveTo(row, column);
    if (sequences_.savesCursor && savedRow_ == kUnknown) {
        setAttribute(colours);
        out_ += kSaveCursor;
        savedRow_ = row;
        savedColumn_ = column;
        savedAttribute_ = attribute_;
        savedLineDrawing_ = lineDrawing_;
    }
}

std::string Presenter::movement(int fromRow, int fromColumn, int row, int column) const {
    const bool rowKnown = fromRow != kUnknown;
    const bool columnKnown = rowKnown && fromColumn != kUnknown;
    if (columnKnown && fromRow == row && fromColumn == column) {
        return {};
    }
    std::string best = "\x1B[";
    if (row != 0 || column != 0) {
        appendDecimal(best, row + 1);
    }
    if (column != 0) {
        best += ';';
        appendDecimal(best, column + 1);
    }
    best += 'H';
    if (!rowKnown) {
        return best;
    }
    // To `column` on the cursor's row; from an unknown column only CR and CHA get there.
    std::string horizontal;
    bool horizontalFound = columnKnown && column == fromColumn;
    auto consider = [&](std::string candidate) {
        if (!horizontalFound || candidate.size() < horizontal.size()) {
            horizontal = std::move(candidate);
            horizontalFound = true;
        }
    };
    if (!horizontalFound) {
        if (column == 0) {
            consider("\r");
        } else if (columnKnown) {
            if (column == fromColumn - 1) {
                consider("\b");
            }
            consider(column > fromColumn ? csiCount(column - fromColumn, 'C')
                                         : csiCount(fromColumn - column, 'D'));
        }
        if (sequences_.columnAbsolute && column != 0) {
            std::string absolute = "\x1B[";
            appendDecimal(absolute, column + 1);
            absolute += 'G';
            consider(std::move(absolute));
        }
    }
    if (!horizontalFound) {
        return best;
    }
    std::string vertical;  // to `row` in the same column
    if (row != fromRow) {
        vertical = "\x1B[";  // VPA, which no margin stops
        appendDecimal(vertical, row + 1);
        vertical += 'd';
    }
    if (row != fromRow && relativeMoveReaches(fromRow, row)) {
        std::string relative;
        if (row == fromRow + 1) {
            relative = "\n";  // never from the last row, which would scroll
        } else if (row > fromRow) {
            relative = csiCount(row - fromRow, 'B');
        } else {
            relative = csiCount(fromRow - row, 'A');
        }
        if (relative.size() < vertical.size()) {
            vertical = relative;
        }
    }
    std::string candidate = vertical + horizontal;
    return candidate.size() < best.size() ? candidate : best;
}

}  // namespace selfdoc
