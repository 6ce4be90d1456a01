// The console services on a real terminal: the screen services act on a TextScreen, and
// reading a key first shows that screen on the terminal, then waits for input and decodes
// it. While it waits it also handles a resize (repaint in the new size), the suspend key
// Ctrl+Z (byte 0x1A: the terminal is restored, the program stops, and is repainted when it
// continues) and the end of the terminal or of the program: from then on every read is Esc,
// which leaves any prompt and then the viewer, and nothing more is shown.
//
// Told to identify the terminal (terminal_identity.h), it sends the query after the first
// frame, which goes out with the sequences it was given (the safe ones, for a terminal not
// known); an answer in time gives the presenter the family's sequences from the next frame.
#pragma once

#include <cstdint>
#include <span>

#include "pc/text_screen.h"
#include "terminal/pending_keys.h"
#include "terminal/presenter.h"
#include "terminal/terminal.h"
#include "terminal/terminal_identity.h"

namespace selfdoc {

class TerminalConsole : public ScreenConsole {
  public:
    TerminalConsole(Terminal& terminal, ColourDepth depth, GlyphSet glyphs,
                    TerminalSequences sequences = {}, bool identify = false);

    KeyEvent readKey() override;
    // The terminal may show anything now: the next present sends the modes again, clears and
    // repaints every cell.
    void repaintInFull() override {
        presenter_.invalidate();
        terminal_.restoreModes();
    }

  private:
    void present();
    void handleSignals();
    static void takeAnswer(void* console, std::span<const std::uint8_t> sequence);

    TextScreen screen_;
    Terminal& terminal_;
    Presenter presenter_;
    PendingKeys pending_;
    TerminalIdentity identity_;
};

}  // namespace selfdoc
