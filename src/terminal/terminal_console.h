// The console services on a real terminal: the screen services act on a TextScreen, and
// reading a key first shows that screen on the terminal, then waits for input and decodes
// it. While it waits it also handles a resize (repaint in the new size), the suspend key
// Ctrl+Z (byte 0x1A: the terminal is restored, the program stops, and is repainted when it
// continues) and the end of the terminal or of the program: from then on every read is Esc,
// which leaves any prompt and then the viewer, and nothing more is shown.
//
// Told to ask the terminal (terminal_identity.h), it sends the mode probe before the first
// frame and the family query after it, in the same write; the frame goes out with the
// sequences and glyphs it was given (the safe ones, for a terminal not known). An answer in
// time gives the presenter the family's sequences from the next frame, or other glyphs and a
// repaint at once. While answers are awaited, a sequence's start (more than a lone ESC) waits
// the answer delay for its rest.
//
// Written over any terminal device with Terminal's calls, so that the tests drive the key
// loop with one of their own; the program has TerminalConsole, the one for Terminal.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pc/pc_keys.h"
#include "pc/text_screen.h"
#include "terminal/pending_keys.h"
#include "terminal/presenter.h"
#include "terminal/terminal.h"
#include "terminal/terminal_identity.h"

namespace selfdoc {

// What the key loop calls of a terminal; terminal.h says what each does.
template <typename T>
concept TerminalDevice = requires(T t, const T c, std::string_view bytes,
                                  std::span<std::uint8_t> into, int milliseconds) {
    t.enter();
    t.restoreModes();
    t.suspend();
    { c.size() } -> std::same_as<TerminalSize>;
    t.write(bytes);
    { t.wait(milliseconds) } -> std::same_as<TerminalWait>;
    { t.read(into) } -> std::same_as<std::size_t>;
    { c.finished() } -> std::same_as<bool>;
    { t.takeResized() } -> std::same_as<bool>;
    { t.takeStopRequest() } -> std::same_as<bool>;
    { t.takeContinued() } -> std::same_as<bool>;
};

namespace terminal_keys {

// How long the start of a sequence waits for the rest of it before what came counts as keys.
inline constexpr int kEscDelayMilliseconds = 25;
// An ESC that came alone in its read is the Esc key when nothing follows within this much:
// terminals write a key's sequence at once, so only a sequence the writer or a relay (tmux,
// ssh) split right after its ESC needs these few milliseconds.
inline constexpr int kLoneEscGraceMilliseconds = 2;
// How long answers to the terminal's questions are waited for: no answer in that time keeps
// what the environment said. Meanwhile the start of a sequence waits that long for its rest
// (only an Alt key pressed then waits with it); an ESC that came alone is still the Esc key
// after the lone Esc's grace, so that a terminal that never answers costs nothing.
inline constexpr int kAnswerDelayMilliseconds = 500;

inline constexpr KeyEvent kSuspendKey = keys::ctrl('z');

}  // namespace terminal_keys

template <TerminalDevice Device>
class BasicTerminalConsole : public ScreenConsole {
  public:
    BasicTerminalConsole(Device& terminal, ColourDepth depth, GlyphSet glyphs,
                         TerminalSequences sequences = {}, TerminalQuestions questions = {})
        : terminal_(terminal), presenter_(depth, glyphs, sequences), identity_(questions) {
        if (questions.family || questions.utf8Mode) {
            pending_.showDropped(&BasicTerminalConsole::takeAnswer, this);
        }
    }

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
    static void takeAnswer(void* console, std::span<const std::uint8_t> sequence) {
        auto& self = *static_cast<BasicTerminalConsole*>(console);
        const TerminalAnswer answer = self.identity_.answer(sequence);
        if (answer.sequences) {
            self.presenter_.useSequences(*answer.sequences);
        }
        if (answer.glyphs) {
            self.presenter_.useGlyphs(*answer.glyphs);
        }
    }

    Device& terminal_;
    Presenter presenter_;
    PendingKeys pending_;
    TerminalIdentity identity_;
};

template <TerminalDevice Device>
KeyEvent BasicTerminalConsole<Device>::readKey() {
    using namespace terminal_keys;
    while (true) {
        handleSignals();
        if (terminal_.finished()) {
            return keys::kEsc;
        }
        std::optional<KeyEvent> key = pending_.next(false);
        if (!key) {
            present();
            const bool awaiting = identity_.awaiting();
            const int delay = awaiting           ? kAnswerDelayMilliseconds
                              : pending_.empty() ? -1
                                                 : kEscDelayMilliseconds;
            switch (terminal_.wait(delay)) {
                case TerminalWait::Timeout:
                    if (awaiting) {
                        identity_.quiet();
                    }
                    key = pending_.next(true);
                    break;
                case TerminalWait::Input:
                    pending_.commit(terminal_.read(pending_.space()));
                    if (pending_.holdsLoneEscape() &&
                        terminal_.wait(kLoneEscGraceMilliseconds) == TerminalWait::Timeout) {
                        key = pending_.next(true);
                    }
                    break;
                case TerminalWait::Signal:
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

template <TerminalDevice Device>
void BasicTerminalConsole<Device>::present() {
    const std::string& frame = presenter_.present(screen(), terminal_.size());
    const std::string_view probe = identity_.probe();
    const std::string_view query = identity_.query();
    if (probe.empty() && query.empty()) {
        terminal_.write(frame);
        return;
    }
    std::string asked(probe);  // one write
    asked += frame;
    asked += query;
    terminal_.write(asked);
}

template <TerminalDevice Device>
void BasicTerminalConsole<Device>::handleSignals() {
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

using TerminalConsole = BasicTerminalConsole<Terminal>;

}  // namespace selfdoc
