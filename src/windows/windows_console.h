// The console services on a Windows console: the screen services act on a TextScreen, and
// reading a key first shows that screen in the console window, then waits for an event.
//
// Placement as on a terminal: in a window of 80 x 25 or more the screen stands at the top
// left; in one of exactly 24 rows (and 80 or more columns) row 0 is hidden and rows 1-24 fill
// the window; in anything smaller a one-line notice says the size needed and the size there
// is. Each frame writes, in one rectangle, the rows from the first to the last that changed
// since the last frame, then places the cursor. A resize repaints everything. The end of the
// program (Ctrl+Break, the window closed) makes every read from then on Esc, which
// leaves any prompt and then the viewer, and nothing more is shown.
#pragma once

#include <array>
#include <cstdint>

#include "pc/text_screen.h"
#include "windows/console_host.h"

namespace selfdoc {

class WindowsConsole : public ScreenConsole {
  public:
    explicit WindowsConsole(ConsoleHost& host) : host_(host) {}

    KeyEvent readKey() override;
    // The next frame writes every row: what the window shows is not known (the document was
    // printed to the console itself, or Ctrl+L asks for it).
    void repaintInFull() override { valid_ = false; }

  private:
    void present();
    void showNotice(ConsoleSize size);

    ConsoleHost& host_;
    // What the window shows, by screen row; valid_ false when that is not known.
    std::array<std::array<ConsoleCell, kScreenColumns>, kScreenRows> shown_{};
    bool valid_ = false;
    ConsoleSize size_{};
    bool ended_ = false;
    KeyEvent repeated_{};
    int repeats_ = 0;  // further copies of repeated_ the console reported at once
};

// The console cell that shows (character, attribute) of the PC screen: the glyph of the byte
// in code page 437 (0x00 and 0xFF, which the PC shows as empty cells, as a space), and the
// attribute as it stands.
ConsoleCell consoleCellFor(const Cell& cell);

}  // namespace selfdoc
