#include "terminal/terminal_console.h"

#include <string_view>

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
constexpr int kEscDelayMilliseconds = 25;

constexpr KeyEvent kSuspendKey = keys::ctrl('z');

}  // namespace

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
                    break;
                case Terminal::Wait::Signal:
                    break;
            }
        }
        if (!key) {
            continue;
        }
        if (*key == kSuspendKey) {
            terminal_.suspend();
            presenter_.invalidate();
            continue;
        }
        return *key;
    }
}

void TerminalConsole::present() {
    terminal_.write(presenter_.present(screen_, terminal_.size()));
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
