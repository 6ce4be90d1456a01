// The emulated video memory: 80 x 25 cells of (code page 437 byte, PC attribute) on display
// page 0, and a cursor. It implements the PC screen services exactly and knows nothing of
// terminals.
//
// Internally rectangles are half-open (ScreenRect); the services' inclusive corners are
// converted once, in ScreenConsole. Scrolls are also kept in a short journal so that a
// presenter can turn them into terminal scrolls instead of repainting the moved rows, and the
// journal also takes the caller's word that it redrew a rectangle's content moved (a hint: the
// cells are not touched), so that the presenter can shift what the terminal shows instead of
// searching for the move. Rows whose cells changed other than by a journalled scroll are
// marked, so that a presenter compares only those.
#pragma once

#include <array>
#include <cstdint>

#include "pc/console_services.h"

namespace selfdoc {

struct Cell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = kNormalAttribute;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Rows [top, bottom) and columns [left, right).
struct ScreenRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One scroll as the screen performed it: the rows of `rect` moved by `rows` (negative is up),
// the freed rows filled with `fill`. A count of 0 (a blank) is not journalled.
// Or, when `hint` is set, a move the caller says it redrew: the content of `rect` now stands
// `rows` lower and `columns` further right (negative: higher, further left) than before; the
// cells were written the usual way, which marked their rows changed.
struct ScrollRecord {
    ScreenRect rect;
    int rows = 0;
    std::uint8_t fill = 0;
    int columns = 0;
    bool hint = false;
};

// One bit a row, bit r for row r.
using RowSet = std::uint32_t;
inline constexpr RowSet kAllRows = (RowSet{1} << kScreenRows) - 1;

class TextScreen {
  public:
    static constexpr int kJournalCapacity = 8;

    const Cell& cell(int row, int column) const { return cells_[row][column]; }
    CursorPosition cursor() const { return cursor_; }

    void setCursor(int row, int column);
    // Moves the rows of `rect` up by `count` (down when `count` is negative); |count| 0 or at
    // least the rectangle's height blanks it.
    void scroll(const ScreenRect& rect, int count, std::uint8_t fill);
    // Writes `count` cells from the cursor on, into the following rows when the row ends.
    void writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count);
    // BEL rings the bell and writes nothing, as on a PC.
    void teletype(std::uint8_t character);
    // Journals a hint: the content of `rect` was redrawn moved by `rows` down and `columns`
    // right. A move as large as the rectangle keeps nothing and is not journalled.
    void noteMoved(const ScreenRect& rect, int rows, int columns);
    // How often the bell has rung since the screen was made.
    std::uint32_t bellsRung() const { return bellsRung_; }

    // Scrolls and hints since the journal was last cleared; `journalOverflowed` says that
    // more happened than the journal holds.
    const ScrollRecord* journal() const { return journal_.data(); }
    int journalLength() const { return journalLength_; }
    bool journalOverflowed() const { return journalOverflowed_; }
    // The rows written since the last clear. A whole-width scroll moves the marks with the
    // rows and marks the freed ones; any other scroll marks every row of its rectangle.
    RowSet changedRows() const { return changedRows_; }
    // Empties the journal and the changed rows: the caller has taken both into account.
    void clearJournal();

  private:
    void record(const ScrollRecord& scroll);
    void markRows(int top, int bottom);
    void moveMarks(const ScreenRect& rect, int rows);

    std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
    CursorPosition cursor_{};
    std::array<ScrollRecord, kJournalCapacity> journal_{};
    int journalLength_ = 0;
    bool journalOverflowed_ = false;
    RowSet changedRows_ = kAllRows;
    std::uint32_t bellsRung_ = 0;
};

// The screen half of ConsoleServices over a TextScreen; the key half is left to the subclass.
class ScreenConsole : public ConsoleServices {
  public:
    void setCursor(int row, int column) override { screen_.setCursor(row, column); }
    CursorPosition readCursor() override { return screen_.cursor(); }
    void scrollUp(int count, int top, int left, int bottom, int right, std::uint8_t fill) override;
    void scrollDown(int count, int top, int left, int bottom, int right,
                    std::uint8_t fill) override;
    void writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) override {
        screen_.writeCharAttr(character, attribute, count);
    }
    void teletype(std::uint8_t character) override { screen_.teletype(character); }
    void noteMoved(int rows, int columns, int top, int left, int bottom, int right) override {
        screen_.noteMoved({top, left, bottom + 1, right + 1}, rows, columns);
    }

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }

  private:
    TextScreen screen_;
};

}  // namespace selfdoc
