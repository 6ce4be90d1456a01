#include "terminal/presenter.h"

#include <algorithm>

#include "base/decimal_text.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "terminal/look_alike_glyphs.h"
#include "terminal/palette_256.h"

namespace selfdoc {
namespace {

// Cells a terminal cannot tell apart: blanks differ only by their background.
bool isBlank(std::uint8_t character) {
    return character == 0x20 || character == 0x00 || character == 0xFF;
}

bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a.character) && isBlank(b.character)) {
        return backgroundOf(a.attribute) == backgroundOf(b.attribute);
    }
    return a == b;
}

void appendNumber(std::string& s, int n) {
    appendDecimal(s, n);
}

// "CSI n x", with n left out when it is 1.
std::string csiCount(int n, char final) {
    std::string s = "\x1B[";
    if (n != 1) {
        appendNumber(s, n);
    }
    s += final;
    return s;
}

constexpr char kChooseLineDrawing[] = "\x1B(0";
constexpr char kChooseAscii[] = "\x1B(B";

// Light enough that dark text on it reads as dark on light: green, cyan, brown and grey.
bool isLightBackground(int pcColour) {
    const Rgb c = vgaColour(pcColour);
    return 30 * c.red + 59 * c.green + 11 * c.blue > 85 * 100;
}

}  // namespace

MonochromeLook monochromeLook(std::uint8_t attribute) {
    MonochromeLook look;
    look.bold = (attribute & 0x08) != 0;
    look.reverse = isLightBackground(backgroundOf(attribute));
    look.underline = (attribute & 0x07) == 0x01 && !look.reverse;
    return look;
}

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
    screen.clearJournal();
    const int first = firstRowToUpdate(screen);
    for (int k = 0; k < visibleRows_; ++k) {
        const int row = (first + k) % visibleRows_;
        if ((rowsToCompare_ & (RowSet{1} << row)) != 0) {
            updateRow(screen, row);
        }
    }
    const CursorPosition cursor = screen.cursor();
    moveTo(std::max(cursor.row - hiddenRows_, 0), cursor.column);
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
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& want = screen.cell(row + hiddenRows_, column);
            if (!looksSame(shown_[row][column], want)) {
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
    valid_ = true;
    notice_ = false;
}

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
            replayScroll(record);
        }
    }
}

// A scroll the screen performed: its rows changed unless the terminal scrolls them too.
void Presenter::replayScroll(const ScrollRecord& scroll) {
    const int top = std::max(scroll.rect.top - hiddenRows_, 0);
    const int bottom = std::min(scroll.rect.bottom - hiddenRows_, visibleRows_);
    const bool wholeWidth = scroll.rect.left == 0 && scroll.rect.right == kScreenColumns;
    if (wholeWidth && bottom - top > std::abs(scroll.rows)) {
        scrollBand(top, bottom, scroll.rows, scroll.fill);
    }
    if (!wholeWidth || top + hiddenRows_ != scroll.rect.top ||
        bottom - top <= std::abs(scroll.rows)) {
        compareRows(top, bottom);  // not followed, or followed without the hidden rows
    }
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
        // Cells kept, less cells kept without it, against a band and a scroll.
        constexpr int kWorthScrolling = 16;
        int gain = 0;
        for (int row = top; row < bottom; ++row) {
            const int from = row - move.rows;
            if (from >= top && from < bottom) {
                gain += cellsKept(screen, row, from, 0) - cellsKept(screen, row, row, 0);
            }
        }
        if (gain > kWorthScrolling) {
            const int freed = move.rows > 0 ? top : bottom - 1;
            scrollBand(top, bottom, move.rows,
                       screen.cell(freed + hiddenRows_, kScreenColumns - 1).attribute);
        }
        return;
    }
    // Cells shifted along a row push the rest of it past the terminal's edge, or pull in what
    // stands there: only where the screen's rows end at that edge.
    if (move.rows == 0 && sequences_.shiftCharacters && move.rect.right == kScreenColumns &&
        size_.columns == kScreenColumns) {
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
    // Rows scrolled in take the background set (background colour erase).
    setBackground(fill);
    setBand(top, bottom);
    // SU and SD move the band's rows without moving the cursor.
    const int count = std::abs(rows);
    out_ += "\x1B[";
    if (count > 1) {
        appendNumber(out_, count);
    }
    out_ += rows < 0 ? 'S' : 'T';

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
    appendNumber(out_, top + 1);
    out_ += ';';
    appendNumber(out_, bottom);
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

void Presenter::updateRow(const TextScreen& screen, int row) {
    const int screenRow = row + hiddenRows_;
    auto want = [&](int column) -> const Cell& { return screen.cell(screenRow, column); };
    auto differs = [&](int column) { return !looksSame(shown_[row][column], want(column)); };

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
    if (changedInTail >= kWorthClearing && erasedAs(last.attribute) == last.attribute) {
        end = firstChanged;
    }

    const bool runsPay = sequences_.repeat || sequences_.eraseCharacters;
    int column = 0;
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
        int length = 1;
        while (column + length < end && want(column + length) == cell) {
            ++length;
        }
        int next = column + length;
        while (next < end && !differs(next)) {
            ++next;
        }
        column += writeRun(row, column, length, cell, next < end ? next : -1);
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
    const std::string repeat = csiCount(length - 1, 'b');
    const bool repeats = sequences_.repeat && (glyphBytes == 1 || sequences_.repeatAnyGlyph) &&
                         repeat.size() < static_cast<std::size_t>(length - 1) * glyphBytes;
    const int end = column + length;
    if (sequences_.eraseCharacters && isBlank(cell.character) &&
        erasedAs(cell.attribute) == cell.attribute) {
        // ECH leaves the cursor at the run's start, which may cost more on the way on.
        const std::string erase = csiCount(length, 'X');
        const int endColumn = end < size_.columns ? end : kUnknown;
        const std::size_t written =
            (repeats ? glyphBytes + repeat.size() : static_cast<std::size_t>(length) * glyphBytes) +
            (next < 0 ? 0 : movement(row, endColumn, row, next).size());
        const std::size_t erased =
            erase.size() + (next < 0 ? 0 : movement(row, column, row, next).size());
        if (erased < written) {
            moveTo(row, column);
            setBackground(cell.attribute);
            out_ += erase;
            std::fill(shown_[row].begin() + column, shown_[row].begin() + end, cell);
            return length;
        }
    }
    if (!repeats) {
        writeCell(row, column, cell);
        return 1;
    }
    writeCell(row, column, cell);
    out_ += repeat;  // straight after the glyph, so that no terminal can lose which it was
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

bool Presenter::needsNoCharacterSet(std::uint8_t character) const {
    if (glyphs_ == GlyphSet::Utf8) {
        return true;
    }
    const LookAlike glyph = lookAlike(character);
    return sameInBothSets(glyph.character) || lineDrawing_ == (glyph.lineDrawing ? 1 : 0);
}

bool Presenter::isPlainByte(std::uint8_t character) const {
    if (glyphs_ == GlyphSet::Utf8) {
        return cp437::utf8Glyph(character).size() == 1;
    }
    const LookAlike glyph = lookAlike(character);
    return sameInBothSets(glyph.character) || lineDrawing_ == (glyph.lineDrawing ? 1 : 0);
}

void Presenter::appendGlyph(std::uint8_t character) {
    if (glyphs_ == GlyphSet::Utf8) {
        out_ += cp437::utf8Glyph(character);
        return;
    }
    const LookAlike glyph = lookAlike(character);
    const int wanted = glyph.lineDrawing ? 1 : 0;
    if (lineDrawing_ != wanted && !sameInBothSets(glyph.character)) {
        out_ += glyph.lineDrawing ? kChooseLineDrawing : kChooseAscii;
        lineDrawing_ = wanted;
    }
    out_ += glyph.character;
}

std::uint8_t Presenter::erasedAs(std::uint8_t fill) const {
    if (depth_ == ColourDepth::Monochrome && monochromeLook(fill).reverse) {
        return 0x07;
    }
    return fill;
}

void Presenter::moveTo(int row, int column) {
    wrapPending_ = false;
    out_ += movement(cursorRow_, cursorColumn_, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string Presenter::movement(int fromRow, int fromColumn, int row, int column) const {
    const bool rowKnown = fromRow != kUnknown;
    const bool columnKnown = rowKnown && fromColumn != kUnknown;
    if (columnKnown && fromRow == row && fromColumn == column) {
        return {};
    }
    std::string best = "\x1B[";
    if (row != 0 || column != 0) {
        appendNumber(best, row + 1);
    }
    if (column != 0) {
        best += ';';
        appendNumber(best, column + 1);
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
            appendNumber(absolute, column + 1);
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
        appendNumber(vertical, row + 1);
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

void Presenter::appendColour(std::string& sgr, int pcColour, bool background) const {
    if (!sgr.empty()) {
        sgr += ';';
    }
    if (depth_ == ColourDepth::Palette256) {
        sgr += background ? "48;5;" : "38;5;";
        appendNumber(sgr, nearestPaletteEntry(vgaColour(pcColour)));
        return;
    }
    if (depth_ == ColourDepth::TrueColour) {
        const Rgb rgb = vgaColour(pcColour);
        sgr += background ? "48;2;" : "38;2;";
        appendNumber(sgr, rgb.red);
        sgr += ';';
        appendNumber(sgr, rgb.green);
        sgr += ';';
        appendNumber(sgr, rgb.blue);
        return;
    }
    const int ansi = ansiColour(pcColour);
    appendNumber(sgr, (background ? 40 : ansi < 8 ? 30 : 90 - 8) + ansi);
}

void Presenter::appendMonochrome(std::string& sgr, std::uint8_t attribute) const {
    const MonochromeLook look = monochromeLook(attribute);
    sgr = "0";
    sgr += look.bold ? ";1" : "";
    sgr += look.underline ? ";4" : "";
    sgr += blinks(attribute) ? ";5" : "";
    sgr += look.reverse ? ";7" : "";
}

void Presenter::setBackground(std::uint8_t attribute) {
    if (depth_ == ColourDepth::Monochrome) {
        // Erased cells show no attribute but reverse video, which is never erased with.
        if (attribute_ == kUnknown ||
            monochromeLook(static_cast<std::uint8_t>(attribute_)).reverse) {
            setAttribute(attribute);
        }
        return;
    }
    if (attribute_ != kUnknown &&
        backgroundOf(static_cast<std::uint8_t>(attribute_)) == backgroundOf(attribute)) {
        return;
    }
    if (attribute_ != kUnknown) {  // keep the foreground and blink: blanks show neither
        attribute = static_cast<std::uint8_t>((attribute_ & 0x8F) | (attribute & 0x70));
    }
    setAttribute(attribute);
}

void Presenter::setAttribute(std::uint8_t attribute) {
    if (attribute_ == attribute) {
        return;
    }
    wrapPending_ = false;  // not every terminal keeps a wrap waiting across SGR
    std::string sgr;
    const bool fresh = attribute_ == kUnknown;
    const auto old = static_cast<std::uint8_t>(attribute_);
    if (depth_ == ColourDepth::Monochrome) {
        if (!fresh && monochromeLook(old) == monochromeLook(attribute) &&
            blinks(old) == blinks(attribute)) {
            attribute_ = attribute;
            return;
        }
        appendMonochrome(sgr, attribute);
        out_ += "\x1B[";
        out_ += sgr;
        out_ += 'm';
        attribute_ = attribute;
        return;
    }
    if (fresh) {
        sgr = "0";
    }
    if (fresh || foregroundOf(old) != foregroundOf(attribute)) {
        appendColour(sgr, foregroundOf(attribute), false);
    }
    if (fresh || backgroundOf(old) != backgroundOf(attribute)) {
        appendColour(sgr, backgroundOf(attribute), true);
    }
    if (fresh ? blinks(attribute) : blinks(old) != blinks(attribute)) {
        sgr += sgr.empty() ? "" : ";";
        sgr += blinks(attribute) ? "5" : "25";
    }
    out_ += "\x1B[";
    out_ += sgr;
    out_ += 'm';
    attribute_ = attribute;
}

}  // namespace selfdoc
