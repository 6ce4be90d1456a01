// The controlling terminal: raw mode and the screen modes the viewer needs, its size, reads
// and writes, and the signals that concern it. Only the C library is used; the sequences are
// ECMA-48 / xterm, sent whatever the terminal type.
//
// enter() saves the terminal's settings, makes it raw (no echo, no line editing, no signal
// keys, no output processing) and sends
//   CSI ? 1049 h   the alternate screen          CSI ? 1007 h   the wheel as Up and Down
//   ESC =          the keypad in application mode, so that its keys are told from the others
//   CSI ? 25 h     the cursor shown              CSI ? 2004 h   pastes bracketed
//   CSI ? 7 h      autowrap, which the presenter counts on where the terminal is known to wrap
// leave() undoes all of it (ESC > for the keypad), resets colours, the character set (ESC ( B)
// and the scroll band, clears the screen with the cursor home (which the alternate screen
// keeps to itself; a terminal without one, as the Linux console and GNU screen by default,
// is left blank instead of showing the last page under the shell's prompt) and returns
// to the main screen. It is also done, with async-signal-safe calls only, when a crash signal
// or any other signal whose default action ends the process arrives (SIGUSR1, SIGALRM,
// SIGXCPU, the real-time signals, ...), which is then raised again with its default action.
// Settings are restored without waiting for output to drain.
//
// Signals only set flags and wake the wait through a pipe: SIGWINCH (resize), SIGTERM,
// SIGHUP, SIGINT, SIGQUIT (end), SIGTSTP (stop) and SIGCONT (continued). SIGPIPE and SIGXFSZ
// are ignored: a write reports them. The terminal is written without blocking, also when it
// is standard input: while it takes nothing the write waits beside the wake pipe, and an end
// signal abandons it, so the viewer ends at once whatever its output does. Once the terminal
// is restored, endAsSignalled() ends the program by the end signal, as its default action
// would have, so that whoever started it can tell it was ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/write_all.h"
#include "terminal/terminal_types.h"

namespace selfdoc {

// Waits until `fd` is ready for `events` (poll's), `milliseconds` pass (negative: no limit)
// or an end signal has arrived (also before the call). Usable by anything the viewer waits
// on, so that it keeps answering end signals.
Readiness waitForDescriptor(int fd, short events, int milliseconds);
// An end signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) has arrived.
bool endRequested();
// When an end signal has arrived, ends the program by it with its default action; else
// returns.
void endAsSignalled();

class Terminal {
  public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();

    // Opens the controlling terminal and installs the signal handlers; false when there is
    // no terminal.
    bool open();
    // Raw mode at once; the modes that show the viewer (alternate screen and the rest) go
    // out with the next write, so that the first frame is one write.
    void enter();
    // Sends the modes of enter() but the alternate screen again with the next write, for a
    // terminal that output of another program may have changed.
    void restoreModes();
    void leave();
    // Leaves, stops the program as a terminal's suspend key does, and enters again once it
    // is continued.
    void suspend();

    TerminalSize size() const;
    // Writes all of `bytes`; once that fails the terminal counts as gone.
    void write(std::string_view bytes);

    using Wait = TerminalWait;
    // Waits for input, a signal, or `milliseconds` (negative: no limit).
    Wait wait(int milliseconds);
    // Reads what is there into `into`; nothing when the terminal went away.
    std::size_t read(std::span<std::uint8_t> into);

    // The terminal went away (end of input, an I/O error) or the program was told to end.
    bool finished() const;
    // Each answers once per signal received.
    bool takeResized();
    bool takeStopRequest();
    bool takeContinued();

  private:
    int fd_ = -1;
    bool entered_ = false;
    bool gone_ = false;
    std::string_view pendingModes_;  // modes still to be written before the next bytes
};

}  // namespace selfdoc
