// The emulated video memory: 80 x 25 cells of (code page 437 byte, PC attribute) on display
// page 0, and a cursor. It implements the PC screen services exactly and knows nothing of
// terminals.
//
// Internally rectangles are half-open (ScreenRect); the services' inclusive corners are
// converted once, in ScreenConsole. Scrolls are also kept in a short journal so that a
// presenter can turn them into terminal scrolls instead of repainting the moved rows.
#pragma once

#include <array>
#include <cstdint>

#include "pc/console_services.h"

namespace selfdoc {

struct Cell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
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
struct ScrollRecord {
    ScreenRect rect;
    int rows = 0;
    std::uint8_t fill = 0;
};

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
    // How often the bell has rung since the screen was made.
    std::uint32_t bellsRung() const { return bellsRung_; }

    // Scrolls performed since the journal was last cleared; `journalOverflowed` says that
    // more happened than the journal holds.
    const ScrollRecord* journal() const { return journal_.data(); }
    int journalLength() const { return journalLength_; }
    bool journalOverflowed() const { return journalOverflowed_; }
    void clearJournal();

  private:
    void record(const ScrollRecord& scroll);

    std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
    CursorPosition cursor_{};
    std::array<ScrollRecord, kJournalCapacity> journal_{};
    int journalLength_ = 0;
    bool journalOverflowed_ = false;
    std::uint32_t bellsRung_ = 0;
};

// The screen half of ConsoleServices over a TextScreen; the key half is left to the subclass.
class ScreenConsole : public ConsoleServices {
  public:
    explicit ScreenConsole(TextScreen& screen) : screen_(screen) {}

    void setCursor(int row, int column) override { screen_.setCursor(row, column); }
    CursorPosition readCursor() override { return screen_.cursor(); }
    void scrollUp(int count, int top, int left, int bottom, int right, std::uint8_t fill) override;
    void scrollDown(int count, int top, int left, int bottom, int right,
                    std::uint8_t fill) override;
    void writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) override {
        screen_.writeCharAttr(character, attribute, count);
    }
    void teletype(std::uint8_t character) override { screen_.teletype(character); }

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }

  private:
    TextScreen& screen_;
};

}  // namespace selfdoc
