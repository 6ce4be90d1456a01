// What the Windows console backend needs of a console, apart from how Win32 provides it: the
// size of its window, rows of cells written at a place, the cursor, and one input event at a
// time. The real console (win32_console_host.h) and the tests' fake both implement it, so the
// backend's logic runs and is tested on any system.
//
// A cell is a UTF-16 character and a console attribute, whose low byte is a PC attribute as
// it stands: bit 7 is the console's bright background, which is how a console that cannot
// blink shows blink.
#pragma once

#include <cstdint>

#include "pc/console_services.h"

namespace selfdoc {

struct ConsoleCell {
    char16_t character = u' ';
    std::uint16_t attribute = kNormalAttribute;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

struct ConsoleSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const ConsoleSize&, const ConsoleSize&) = default;
};

// The control key state a console key event carries (the console's own bit values).
namespace keystate {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kEnhanced = 0x0100;  // the grey keys beside the keypad
inline constexpr std::uint32_t kAlt = kRightAlt | kLeftAlt;
inline constexpr std::uint32_t kCtrl = kRightCtrl | kLeftCtrl;
}  // namespace keystate

// One key event as the console reports it.
struct ConsoleKey {
    bool down = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t scanCode = 0;
    char16_t character = 0;
    std::uint32_t controlState = 0;
};

struct ConsoleEvent {
    enum class Kind {
        Key,
        Resized,  // the window may have another size now
        End,      // Ctrl+Break, the window closed, or the input went away
    };
    Kind kind = Kind::Key;
    ConsoleKey key;
};

class ConsoleHost {
  public:
    virtual ~ConsoleHost() = default;

    // The size of the console's window; the cells written below are placed in it, row 0
    // column 0 at its top left.
    virtual ConsoleSize windowSize() = 0;
    // Writes `rows` rows of `columns` cells from `cells`, row by row, with its first cell at
    // (`top`, `left`) of the window.
    virtual void writeCells(int top, int left, int rows, int columns, const ConsoleCell* cells) = 0;
    virtual void setCursor(int row, int column) = 0;
    // Blocks until the next event.
    virtual ConsoleEvent readEvent() = 0;
};

}  // namespace selfdoc
