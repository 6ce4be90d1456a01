/*
 * Drives a program in xterm.js through a Node host process, talking to it over two pipes in lines
 * of text. Input goes out as "k" with the bytes in hex, and "d" asks for the screen, which comes
 * back as one line for the cursor and screen state and then one for each cell. The replies carry
 * no request number, so a capture has to read its whole answer before the next request is made.
 * Closing the input pipe is what tells the host to finish.
 */
#include "support/xtermjs_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/process.h"

namespace selfdoc::testing {
namespace {

// The keys the end-to-end tests name, as xterm.js sends them with the cursor keys in normal
// mode (the viewer leaves them there).
const std::map<std::string, std::string>& keyBytes() {
    static const std::map<std::string, std::string> keys{
        {"Up", "\x1B[A"},     {"Down", "\x1B[B"},   {"Right", "\x1B[C"},   {"Left", "\x1B[D"},
        {"Home", "\x1B[H"},   {"End", "\x1B[F"},    {"PageUp", "\x1B[5~"}, {"PageDown", "\x1B[6~"},
        {"PPage", "\x1B[5~"}, {"NPage", "\x1B[6~"}, {"IC", "\x1B[2~"},     {"DC", "\x1B[3~"},
        {"Escape", "\x1B"},   {"Enter", "\r"},      {"Space", " "},        {"BSpace", "\x7F"},
        {"Tab", "\t"},        {"F1", "\x1BOP"},     {"F2", "\x1BOQ"},      {"F3", "\x1BOR"},
        {"F4", "\x1BOS"},     {"F5", "\x1B[15~"},   {"F6", "\x1B[17~"},    {"F7", "\x1B[18~"},
        {"F8", "\x1B[19~"},   {"F9", "\x1B[20~"},   {"F10", "\x1B[21~"},   {"F11", "\x1B[23~"},
        {"F12", "\x1B[24~"},
    };
    return keys;
}

// Hex keeps a newline or a control byte in the input from breaking the line protocol: the Up key,
// ESC [ A, becomes 1b5b41.
std::string hex(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        char two[3];
        // Without the cast, a byte such as 0xE2 would be negative where char is signed, and would
        // print as ffffffe2, cut to "ff" by the buffer size.
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        text += two;
    }
    return text;
}

// Kind "r" is a direct colour and "p" a palette index; other kinds give the default colour.
// Palette entries below 16 stay plain numbers, so 7 is 7, while 208 is marked with kPaletteColour.
int colourOf(const std::string& kind, long value) {
    if (kind == "r") {
        return kRgbColour | static_cast<int>(value);
    }
    if (kind == "p") {
        return value < 16 ? static_cast<int>(value) : kPaletteColour | static_cast<int>(value);
    }
    return kDefaultColour;
}

std::string modulesDir() {
    return std::string(SELFDOC_XTERMJS_NPM_DIR) + "/node_modules";
}

}  // namespace

std::string xtermJsUnavailable() {
    if (std::system("command -v node >/dev/null 2>&1") != 0) {
        return "no node on PATH; the xterm.js tests need it (.ci/run installs it)";
    }
    if (!std::filesystem::exists(modulesDir() + "/@xterm/headless")) {
        return "@xterm/headless is not installed in " + modulesDir() +
               " (the ctest test xtermjs_npm_install installs it)";
    }
    return "";
}

XtermJsSession::XtermJsSession(const std::string& command, int columns, int rows,
                               const std::vector<std::string>& environment)
    : rows_(rows), columns_(columns) {
    std::string withEnvironment =
        "env -u LANG -u LC_ALL -u LC_CTYPE -u NO_COLOR -u TMUX -u STY -u XTERM_VERSION "
        "-u VTE_VERSION -u KONSOLE_VERSION -u KITTY_WINDOW_ID -u MLTERM TERM=xterm-256color "
        "COLORTERM=truecolor TERM_PROGRAM=vscode";
    // env applies its assignments from left to right, so a setting given here replaces an earlier
    // one, such as TERM.
    for (const std::string& setting : environment) {
        withEnvironment += " '" + setting + "'";
    }
    // Both pipes are named from the host's side: it reads from in and writes to out.
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        throw std::runtime_error("no pipe for the xterm.js host");
    }
    const std::string full = withEnvironment + " " + command;
    const std::vector<std::string> argv{
        "node", SELFDOC_XTERMJS_HOST, modulesDir(), std::to_string(columns), std::to_string(rows),
        full};
    host_ = ::fork();
    // The child must also close its copy of in[1]. If it kept that write end, the host would never
    // see the end of its input when the parent closes toHost_.
    if (host_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        execInChild(argv, {});
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent has closed its copy of out[1], so it does not itself keep the pipe open, and a
    // read can report that the host has gone.
    toHost_ = in[1];
    fromHost_ = out[0];
}

XtermJsSession::~XtermJsSession() {
    ::close(toHost_);  // the host ends the program and itself at the end of its input
    if (host_ > 0) {
        // Gives the host five seconds to leave by itself, looking every 10 ms, and then kills it.
        // Either way it is reaped, so no zombie stays behind.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(host_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(host_, SIGKILL);
                ::waitpid(host_, &status, 0);
                break;
            }
            ::usleep(10000);
        }
    }
    ::close(fromHost_);
}

void XtermJsSession::sendBytes(std::string_view bytes) {
    const std::string line = "k " + hex(bytes) + "\n";
    // The line goes out in a single write, and a short count is treated as a failure too, since
    // the host would be left with half a command.
    if (::write(toHost_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("the xterm.js host takes no more input");
    }
}

void XtermJsSession::sendKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (const auto it = keyBytes().find(key); it != keyBytes().end()) {
            sendBytes(it->second);
        } else if (key.size() == 3 && key.starts_with("C-")) {
            // Ctrl with a letter keeps the low five bits of its code: "C-c" is 0x63 & 0x1F, or
            // 0x03.
            sendBytes(std::string(1, static_cast<char>(key[2] & 0x1F)));
        } else if (key.size() == 1) {
            sendBytes(key);
        } else {
            throw std::runtime_error("no xterm.js bytes for the key " + key);
        }
    }
}

void XtermJsSession::sendText(std::string_view text) {
    sendBytes(text);
}

std::string XtermJsSession::readLine() {
    // One deadline covers the whole line, however many reads it takes, so a host that sends a few
    // bytes at a time cannot extend it.
    const auto until = std::chrono::steady_clock::now() + kWaitLimit;
    while (true) {
        // A chunk may hold many lines or end inside one. One line is handed out, and the rest
        // stays in buffered_ for the next call.
        if (const std::size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd p{fromHost_, POLLIN, 0};
        // The check for time left comes before poll(), to which a negative timeout would mean
        // waiting without limit.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("the xterm.js host does not answer");
        }
        char chunk[65536];
        const ssize_t n = ::read(fromHost_, chunk, sizeof chunk);
        if (n <= 0) {
            throw std::runtime_error("the xterm.js host ended");
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

PaneCapture XtermJsSession::capture() {
    static constexpr char kDump[] = "d\n";
    if (::write(toHost_, kDump, 2) != 2) {
        throw std::runtime_error("the xterm.js host takes no more input");
    }
    PaneCapture c;
    c.rows = rows_;
    c.columns = columns_;
    int alternate = 0;
    int ended = 0;
    std::istringstream(readLine()) >> c.cursorRow >> c.cursorColumn >> alternate >> ended;
    c.alternateScreen = alternate != 0;
    // The grid gets its full size first, because the loops below read one line for each of its
    // cells, row by row: 80 by 25 takes 2000 lines.
    c.cells.assign(static_cast<std::size_t>(rows_),
                   std::vector<ModelCell>(static_cast<std::size_t>(columns_)));
    for (auto& row : c.cells) {
        for (ModelCell& cell : row) {
            std::istringstream fields(readLine());
            long glyph = 0;
            std::string fgKind;
            std::string bgKind;
            long fg = 0;
            long bg = 0;
            int bold = 0;
            int underline = 0;
            int inverse = 0;
            int blink = 0;
            // The order must match the host's output. The glyph is a decimal code point, so 65 is
            // A, and each colour is a kind followed by a value for colourOf().
            fields >> glyph >> fgKind >> fg >> bgKind >> bg >> bold >> underline >> inverse >>
                blink;
            cell.glyph = static_cast<char32_t>(glyph);
            cell.foreground = colourOf(fgKind, fg);
            cell.background = colourOf(bgKind, bg);
            cell.bold = bold != 0;
            cell.underline = underline != 0;
            cell.reverse = inverse != 0;
            cell.blink = blink != 0;
        }
    }
    return c;
}

std::string XtermJsSession::waitForScreen(const TextScreen& screen, Rendering rendering,
                                          int hiddenRows, std::chrono::milliseconds limit) {
    return waitForCapturedScreen(*this, screen, rendering, hiddenRows, limit);
}

}  // namespace selfdoc::testing
