// A changed row written out: the cells that differ, as runs of one glyph (REP) or of blanks
// (ECH) where that is shorter, and a blank tail cleared with EL.
#include <algorithm>

#include "pc/cp437.h"
#include "terminal/presenter.h"
#include "terminal/presenter_parts.h"

namespace selfdoc {

using namespace presenter_parts;

void Presenter::updateRow(const TextScreen& screen, int row) {
    const int screenRow = row + hiddenRows_;
    auto want = [&](int column) -> const Cell& { return screen.cell(screenRow, column); };
    const RowSet bit = RowSet{1} << row;
    const bool unfilled = (unfilled_ & bit) != 0;
    unfilled_ &= ~bit;  // every cell of it is written below
    auto differs = [&](int column) {
        return unfilled || !looksSame(shown_[row][column], want(column));
    };

    // A run of blanks in one background to the end of the row is cleared with EL when that
    // saves writing the changed ones.
    int tail = kScreenColumns;
    const Cell& last = want(kScreenColumns - 1);
    if (isBlank(last.character)) {
        while (tail > 0 && looksSame(want(tail - 1), last)) {
            --tail;
        }
    }
    int firstChanged = kScreenColumns;
    int changedInTail = 0;
    for (int column = tail; column < kScreenColumns; ++column) {
        if (differs(column)) {
            firstChanged = std::min(firstChanged, column);
            ++changedInTail;
        }
    }
    constexpr int kWorthClearing = 4;
    int end = kScreenColumns;
    if (changedInTail >= kWorthClearing && sequences_.erasesFill &&
        erasedAs(last.attribute) == last.attribute) {
        end = firstChanged;
    }

    const bool runsPay = sequences_.repeat || sequences_.eraseCharacters;
    int column = 0;
    // The run of cells like want(column) ends at runEnd, and the next cell to write after it
    // is at next: counted once a run, however few of its cells each writeRun takes.
    int runEnd = 0;
    int next = 0;
    while (column < end) {
        if (!differs(column)) {
            ++column;
            continue;
        }
        const Cell& cell = want(column);
        if (!runsPay) {
            writeCell(row, column, cell);
            ++column;
            continue;
        }
        if (column >= runEnd) {
            runEnd = column + 1;
            while (runEnd < end && want(runEnd) == cell) {
                ++runEnd;
            }
            next = runEnd;
            while (next < end && !differs(next)) {
                ++next;
            }
        }
        column += writeRun(row, column, runEnd - column, cell, next < end ? next : -1);
    }
    if (end < kScreenColumns) {
        const Cell& blank = want(end);
        moveTo(row, end);
        setBackground(blank.attribute);
        out_ += "\x1B[K";
        std::fill(shown_[row].begin() + end, shown_[row].end(), blank);
    }
}

int Presenter::writeRun(int row, int column, int length, const Cell& cell, int next) {
    if (length < 2) {
        writeCell(row, column, cell);
        return 1;
    }
    const std::size_t glyphBytes =
        glyphs_ == GlyphSet::Utf8 ? cp437::utf8Glyph(cell.character).size() : 1;
    // The sequences are made only when they go out: most runs go out as their glyphs.
    const std::size_t repeatSize = csiCountSize(length - 1);
    const bool repeats = sequences_.repeat && (glyphBytes == 1 || sequences_.repeatAnyGlyph) &&
                         repeatSize < static_cast<std::size_t>(length - 1) * glyphBytes;
    const int end = column + length;
    if (sequences_.eraseCharacters && sequences_.erasesFill && isBlank(cell.character) &&
        erasedAs(cell.attribute) == cell.attribute) {
        // ECH leaves the cursor at the run's start, which may cost more on the way on.
        const int endColumn = end < size_.columns ? end : kUnknown;
        const std::size_t written =
            (repeats ? glyphBytes + repeatSize : static_cast<std::size_t>(length) * glyphBytes) +
            (next < 0 ? 0 : movement(row, endColumn, row, next).size());
        const std::size_t erased =
            csiCountSize(length) + (next < 0 ? 0 : movement(row, column, row, next).size());
        if (erased < written) {
            moveTo(row, column);
            setBackground(cell.attribute);
            out_ += csiCount(length, 'X');
            std::fill(shown_[row].begin() + column, shown_[row].begin() + end, cell);
            return length;
        }
    }
    if (!repeats) {
        writeCell(row, column, cell);
        return 1;
    }
    writeCell(row, column, cell);
    out_ += csiCount(length - 1, 'b');  // straight after the glyph, so no terminal loses which
    std::fill(shown_[row].begin() + column, shown_[row].begin() + end, cell);
    afterWriting(end);
    return length;
}

void Presenter::writeCell(int row, int column, const Cell& cell) {
    // After the last column the glyph itself goes to the next row's start, the terminal
    // wrapping to it, unless that row is past the band's bottom margin, where it would scroll.
    const bool wraps = wrapPending_ && row == cursorRow_ + 1 && column == 0 &&
                       attribute_ == cell.attribute && needsNoCharacterSet(cell.character) &&
                       relativeMoveReaches(cursorRow_, row);
    wrapPending_ = false;
    if (wraps) {
        cursorRow_ = row;
        cursorColumn_ = 0;
    }
    // A few unchanged cells in the colours already set are cheaper to write again than to
    // move over.
    if (cursorRow_ == row && cursorColumn_ != kUnknown && cursorColumn_ < column &&
        column - cursorColumn_ <= 3) {
        bool sameColours = true;
        for (int c = cursorColumn_; c < column; ++c) {
            sameColours = sameColours && shown_[row][c].attribute == attribute_ &&
                          isPlainByte(shown_[row][c].character);
        }
        if (sameColours) {
            for (int c = cursorColumn_; c < column; ++c) {
                appendGlyph(shown_[row][c].character);
            }
            cursorColumn_ = column;
        }
    }
    moveTo(row, column);
    setAttribute(cell.attribute);
    appendGlyph(cell.character);
    shown_[row][column] = cell;
    afterWriting(column + 1);
}

void Presenter::afterWriting(int end) {
    // At the terminal's last column the cursor stays or waits to wrap: either way, its
    // column is unknown; where the terminal is known to wait, a glyph may follow to wrap.
    const bool atEdge = end >= size_.columns;
    cursorColumn_ = atEdge ? kUnknown : end;
    wrapPending_ = atEdge && sequences_.autowrap;
}

}  // namespace selfdoc
