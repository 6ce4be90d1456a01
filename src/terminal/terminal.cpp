#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "pc/console_services.h"

namespace selfdoc {
namespace {

// The alternate screen, then the modes that show the viewer, ASCII in G0 among them (sent
// again by restoreModes(): not the alternate screen, whose switch would save the cursor
// leave() restores).
constexpr char kEnterModes[] =
    "\x1B[?1049h\x1B(B\x1B[?7h\x1B[?1007h\x1B[?2004h\x1B=\x1B[?25h";
constexpr std::string_view kScreenModes = std::string_view(kEnterModes).substr(8);
constexpr char kLeaveModes[] =
    "\x1B[0m\x1B(B\x1B[r\x1B[2J\x1B[?2004l\x1B[?1007l\x1B>\x1B[?25h\x1B[?1049l";

// What the signal handlers need: plain globals, set before the handlers are installed.
int gTerminalFd = -1;
termios gSaved{};
volatile std::sig_atomic_t gRaw = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
volatile std::sig_atomic_t gEndRequested = 0;
volatile std::sig_atomic_t gEndSignal = 0;  // the end signal that came first
// The terminal's open file is shared with whoever started the viewer (standard input): it
// stays blocking for them and is made non-blocking only for the length of each write.
volatile std::sig_atomic_t gShared = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// The other signals whose default action ends the process: the terminal is restored and the
// signal then ends the program as it would have. The real-time signals are added to these.
constexpr int kOtherEndingSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void wake() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(gWakeWrite, &byte, 1);
    errno = saved;
}

void onSignal(int signal) {
    switch (signal) {
        case SIGWINCH:
            gResized = 1;
            break;
        case SIGTSTP:
            gStopRequested = 1;
            break;
        case SIGCONT:
            gContinued = 1;
            break;
        default:
            if (gEndRequested == 0) {
                gEndSignal = signal;
            }
            gEndRequested = 1;
            break;
    }
    wake();
}

// One write that never blocks, whoever else shares the descriptor's open file; safe in a
// signal handler.
ssize_t writeWithoutBlocking(int fd, const void* bytes, std::size_t count) {
    if (gShared == 0) {
        return ::write(fd, bytes, count);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::write(fd, bytes, count);
    const int saved = errno;
    ::fcntl(fd, F_SETFL, flags);
    errno = saved;
    return n;
}

// Restores the terminal's settings with async-signal-safe calls only, without waiting for
// output to drain: a terminal that no longer reads must not keep the program from ending.
void restoreSettings() {
    if (gRaw != 0 && gTerminalFd >= 0) {
        ::tcflush(gTerminalFd, TCIFLUSH);  // keys typed into the viewer are not the shell's
        ::tcsetattr(gTerminalFd, TCSANOW, &gSaved);
        gRaw = 0;
    }
}

// Restores modes and settings from a signal handler: one try at the modes, whatever the
// terminal takes of them.
void restoreNow() {
    if (gRaw != 0 && gTerminalFd >= 0) {
        [[maybe_unused]] const ssize_t n =
            writeWithoutBlocking(gTerminalFd, kLeaveModes, sizeof kLeaveModes - 1);
    }
    restoreSettings();
}

void onCrash(int signal) {
    restoreNow();
    // The handler was reset to the default action on entry (SA_RESETHAND).
    ::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

// Writes all of `bytes` to the non-blocking `fd`, waiting while it takes nothing; false at
// an error or when the program is told to end meanwhile.
bool writeUnlessEnded(int fd, std::string_view bytes) {
    // A shared open file is non-blocking only for as long as this write lasts.
    const int flags = gShared != 0 ? ::fcntl(fd, F_GETFL) : 0;
    if (gShared != 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    const bool written =
        writeAll(fd, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                 WriteTo::File, waitForDescriptor) == WriteOutcome::Written;
    if (gShared != 0) {
        ::fcntl(fd, F_SETFL, flags);
    }
    return written;
}

}  // namespace

Readiness waitForDescriptor(int fd, short events, int milliseconds) {
    while (gEndRequested == 0) {
        pollfd fds[2] = {{fd, events, 0}, {gWakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, 2, milliseconds);
        if (ready < 0 && errno == EINTR) {
            continue;  // the flags say what the signal was
        }
        if (ready <= 0) {
            return ready == 0 ? Readiness::TimedOut : Readiness::Ready;
        }
        if (fds[1].revents != 0) {
            // Only an end matters here; the other flags stay set for the key loop.
            char drain[64];
            while (::read(gWakeRead, drain, sizeof drain) > 0) {
            }
            continue;
        }
        return Readiness::Ready;
    }
    return Readiness::Ended;
}

bool endRequested() {
    return gEndRequested != 0;
}

void endAsSignalled() {
    const int signal = gEndSignal;
    if (signal == 0) {
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signal);
}

Terminal::~Terminal() {
    leave();
}

bool Terminal::open() {
    // Non-blocking, so that a terminal that stops reading cannot hold the program past an end
    // signal (writes wait in poll beside the wake pipe). The descriptor is the viewer's own.
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0 && ::isatty(STDIN_FILENO) == 1) {
        // No controlling terminal (a bare chroot or container, a session of its own): the
        // terminal is standard input. Its open file is shared with whoever started the
        // viewer, so it is left blocking and each write is made non-blocking on its own.
        fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        gShared = fd_ >= 0 ? 1 : 0;
    }
    if (fd_ < 0 || ::tcgetattr(fd_, &gSaved) != 0) {
        return false;
    }
    gTerminalFd = fd_;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return false;
    }
    for (const int fd : pipeFds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gWakeRead = pipeFds[0];
    gWakeWrite = pipeFds[1];
    install(SIGWINCH, onSignal, SA_RESTART);
    install(SIGTSTP, onSignal, SA_RESTART);
    install(SIGCONT, onSignal, SA_RESTART);
    for (const int signal : kEndSignals) {
        install(signal, onSignal, SA_RESTART);
    }
    for (const int signal : kCrashSignals) {
        install(signal, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    for (const int signal : kOtherEndingSignals) {
        install(signal, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        install(signal, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGPIPE, SIG_IGN, 0);
    // A print beyond the file size limit is reported as "File too large" instead.
    install(SIGXFSZ, SIG_IGN, 0);
    return true;
}

void Terminal::enter() {
    if (fd_ < 0) {
        return;
    }
    termios raw = gSaved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSAFLUSH, &raw);
    gRaw = 1;
    entered_ = true;
    pendingModes_ = kEnterModes;
}

void Terminal::restoreModes() {
    if (entered_ && pendingModes_.empty()) {
        pendingModes_ = kScreenModes;
    }
}

void Terminal::leave() {
    if (!entered_) {
        return;
    }
    entered_ = false;
    pendingModes_ = {};
    if (!gone_) {
        writeUnlessEnded(fd_, {kLeaveModes, sizeof kLeaveModes - 1});
    }
    restoreSettings();
}

void Terminal::suspend() {
    leave();
    struct sigaction previous {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &previous);
    ::raise(SIGTSTP);  // stopped here until continued
    gContinued = 0;    // this continuation is handled here
    ::sigaction(SIGTSTP, &previous, nullptr);
    ::tcgetattr(fd_, &gSaved);  // the shell may have changed the settings meanwhile
    enter();
}

TerminalSize Terminal::size() const {
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
        return {kScreenRows, kScreenColumns};
    }
    return {ws.ws_row, ws.ws_col};
}

void Terminal::write(std::string_view bytes) {
    if (gone_ || bytes.empty()) {
        return;
    }
    std::string withModes;
    if (!pendingModes_.empty()) {
        withModes = pendingModes_;
        pendingModes_ = {};
        withModes += bytes;
        bytes = withModes;
    }
    if (!writeUnlessEnded(fd_, bytes)) {
        gone_ = true;
    }
}

Terminal::Wait Terminal::wait(int milliseconds) {
    pollfd fds[2] = {{gWakeRead, POLLIN, 0}, {fd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, milliseconds);
    if (ready < 0) {
        if (errno != EINTR) {
            gone_ = true;
        }
        return Wait::Signal;
    }
    if (ready == 0) {
        return Wait::Timeout;
    }
    if (fds[0].revents != 0) {
        char drain[64];
        while (::read(gWakeRead, drain, sizeof drain) > 0) {
        }
        return Wait::Signal;
    }
    return Wait::Input;  // input, or a hang-up that the read reports
}

std::size_t Terminal::read(std::span<std::uint8_t> into) {
    const ssize_t n = ::read(fd_, into.data(), into.size());
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone_ = true;  // end of input or an error: the terminal is gone
    }
    return 0;
}

bool Terminal::finished() const {
    return gone_ || gEndRequested != 0;
}

bool Terminal::takeResized() {
    const bool was = gResized != 0;
    gResized = 0;
    return was;
}

bool Terminal::takeStopRequest() {
    const bool was = gStopRequested != 0;
    gStopRequested = 0;
    return was;
}

bool Terminal::takeContinued() {
    const bool was = gContinued != 0;
    gContinued = 0;
    return was;
}

}  // namespace selfdoc
