// The screen and keyboard services of the PC the viewer is written against: an 80 x 25 text
// screen of (code page 437 byte, attribute) cells on display page 0, a cursor, and a blocking
// keyboard that delivers (character code, scan code) pairs.
//
// Rows and columns are 0-based; rectangles are given by inclusive corners, as the PC
// services take them.
#pragma once

#include <cstdint>

namespace selfdoc {

// The PC's normal attribute: light grey on black.
inline constexpr std::uint8_t kNormalAttribute = 0x07;

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct CursorPosition {
    int row = 0;
    int column = 0;
};

struct KeyEvent {
    std::uint8_t charCode = 0;
    std::uint8_t scanCode = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class ConsoleServices {
  public:
    virtual ~ConsoleServices() = default;

    virtual void setCursor(int row, int column) = 0;
    virtual CursorPosition readCursor() = 0;
    // Moves the rows of the rectangle up (or down) by `count`, blanking the rows freed in
    // `fill`; a count of 0 blanks the whole rectangle. The cursor stays.
    virtual void scrollUp(int count, int top, int left, int bottom, int right,
                          std::uint8_t fill) = 0;
    virtual void scrollDown(int count, int top, int left, int bottom, int right,
                            std::uint8_t fill) = 0;
    // Writes `count` cells from the cursor along its row; the cursor stays.
    virtual void writeCharAttr(std::uint8_t character, std::uint8_t attribute, int count) = 0;
    // Teletype output: writes at the cursor keeping the cell's attribute and advances;
    // CR, LF, the end of a row and the end of the screen behave as on a teletype.
    virtual void teletype(std::uint8_t character) = 0;
    // Not a PC service but a hint to whoever shows the screen: the content of the rectangle
    // was (or is about to be) drawn again moved `rows` down and `columns` right (negative:
    // up, left), so that a terminal can shift what it shows instead of being sent it all.
    // It changes no cell; ignoring it is always right.
    virtual void noteMoved(int /*rows*/, int /*columns*/, int /*top*/, int /*left*/, int /*bottom*/,
                           int /*right*/) {}
    // Not a PC service either: what shows the screen may show anything now (another program
    // wrote to it), so the next time it is shown every cell goes out again, from nothing.
    virtual void repaintInFull() {}
    // Blocks until a key arrives.
    virtual KeyEvent readKey() = 0;
};

// The DOS display-string service: teletype output of each byte up to the first '$'.
void displayString(ConsoleServices& console, const std::uint8_t* text);

}  // namespace selfdoc
