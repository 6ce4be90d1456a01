#include "terminal/terminal_console.h"

#include <string_view>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// How long the start of a sequence waits for the rest of it before what came counts as keys.
constexpr int kEscDelayMilliseconds = 25;
// An ESC that came alone in its read is the Esc key when nothing follows within this much:
// terminals write a key's sequence at once, so only a sequence the writer or a relay (tmux,
// ssh) split right after its ESC needs these few milliseconds.
constexpr int kLoneEscGraceMilliseconds = 2;

constexpr KeyEvent kSuspendKey = keys::ctrl('z');

}  // namespace

TerminalConsole::TerminalConsole(Terminal& terminal, ColourDepth depth, GlyphSet glyphs,
                                 TerminalSequences sequences, bool identify)
    : ScreenConsole(screen_),
      terminal_(terminal),
      presenter_(depth, glyphs, sequences),
      identity_(identify) {
    if (identify) {
        pending_.showDropped(&TerminalConsole::takeAnswer, this);
    }
}

void TerminalConsole::takeAnswer(void* console, std::span<const std::uint8_t> sequence) {
    auto& self = *static_cast<TerminalConsole*>(console);
    if (const auto sequences = self.identity_.answer(sequence)) {
        self.presenter_.useSequences(*sequences);
    }
}

KeyEvent TerminalConsole::readKey() {
    while (true) {
        handleSignals();
        if (terminal_.finished()) {
            return keys::kEsc;
        }
        std::optional<KeyEvent> key = pending_.next(false);
        if (!key) {
            present();
            switch (terminal_.wait(pending_.empty() ? -1 : kEscDelayMilliseconds)) {
                case Terminal::Wait::Timeout:
                    key = pending_.next(true);
                    break;
                case Terminal::Wait::Input:
                    pending_.commit(terminal_.read(pending_.space()));
                    if (pending_.holdsLoneEscape() &&
                        terminal_.wait(kLoneEscGraceMilliseconds) == Terminal::Wait::Timeout) {
                        key = pending_.next(true);
                    }
                    break;
                case Terminal::Wait::Signal:
                    break;
            }
        }
        if (!key) {
            continue;
        }
        identity_.keyRead();
        if (*key == kSuspendKey) {
            terminal_.suspend();
            presenter_.invalidate();
            continue;
        }
        return *key;
    }
}

void TerminalConsole::present() {
    const std::string& frame = presenter_.present(screen_, terminal_.size());
    const std::string_view query = identity_.query();
    if (query.empty()) {
        terminal_.write(frame);
        return;
    }
    std::string asked = frame;  // one write
    asked += query;
    terminal_.write(asked);
}

void TerminalConsole::handleSignals() {
    // A resize needs nothing here: the presenter sees the new size and repaints.
    terminal_.takeResized();
    if (terminal_.takeStopRequest()) {
        terminal_.suspend();
        presenter_.invalidate();
    }
    if (terminal_.takeContinued()) {
        // Stopped from outside (SIGSTOP) and continued: the settings and the screen may be
        // anything by now.
        terminal_.enter();
        presenter_.invalidate();
    }
}

}  // namespace selfdoc
