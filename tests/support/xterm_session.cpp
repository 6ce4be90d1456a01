/*
 * Runs a command in an xterm on an Xvfb display of its own, and drives both through xdotool. The
 * server must come first, since the display number it reports is needed to start xterm and to run
 * xdotool, and the window found last is the target of all keys and text. A capture makes xterm
 * print its screen to a file in the session's directory, then replays the printed rows through a
 * terminal model to get cells. Waiting for a screen repeats such captures until the cells match or
 * time runs out.
 */
#include "support/xterm_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <thread>

#include "support/process.h"

namespace selfdoc::testing {
namespace {

// tmux's key names as X keysyms, for xdotool.
const std::map<std::string, std::string>& keysyms() {
    static const std::map<std::string, std::string> keys{
        {"Up", "Up"},         {"Down", "Down"},    {"Left", "Left"},    {"Right", "Right"},
        {"Home", "Home"},     {"End", "End"},      {"PageUp", "Prior"}, {"PageDown", "Next"},
        {"PPage", "Prior"},   {"NPage", "Next"},   {"IC", "Insert"},    {"DC", "Delete"},
        {"Escape", "Escape"}, {"Enter", "Return"}, {"Space", "space"},  {"BSpace", "BackSpace"},
        {"Tab", "Tab"},       {"F1", "F1"},        {"F2", "F2"},        {"F3", "F3"},
        {"F4", "F4"},         {"F5", "F5"},        {"F6", "F6"},        {"F7", "F7"},
        {"F8", "F8"},         {"F9", "F9"},        {"F10", "F10"},      {"F11", "F11"},
        {"F12", "F12"},       {"/", "slash"},
    };
    return keys;
}

// In the child, outputFd becomes descriptor 3, the number the Xvfb command line names for its
// display report. A failed fork returns -1, which end() ignores.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int outputFd = -1) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (outputFd >= 0) {
            ::dup2(outputFd, 3);
        }
        execInChild(argv, environment);
    }
    return pid;
}

void end(pid_t pid) {
    // kill() with 0 or -1 would signal a whole group of processes, so a pid that was never set
    // must not get through. The wait reaps the child and lasts until it has exited.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// The colours xterm prints as ISO 8613-6 sub-parameters (38:2::r:g:b, 38:5:n), as the
// semicolon forms the test terminal reads.
std::string semicolonColours(const std::string& line) {
    // The second colon is optional, so 38:2::255:0:10 and 38:2:255:0:10 both become 38;2;255;0;10.
    // In the same way 48:5:17 becomes 48;5;17.
    static const std::regex direct("([34]8):2::?([0-9]+):([0-9]+):([0-9]+)");
    static const std::regex indexed("([34]8):5:([0-9]+)");
    return std::regex_replace(std::regex_replace(line, direct, "$1;2;$2;$3;$4"), indexed,
                              "$1;5;$2");
}

}  // namespace

std::string xtermUnavailable() {
    for (const char* program : {"xterm", "Xvfb", "xdotool"}) {
        if (std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) != 0) {
            return std::string("no ") + program + " on PATH; the xterm tests need it";
        }
    }
    return "";
}

XtermSession::XtermSession(const std::string& command, int columns, int rows,
                           const std::vector<std::string>& environment)
    : rows_(rows), columns_(columns) {
    int number[2];
    if (::pipe(number) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    server_ = spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                    {}, number[1]);
    ::close(number[1]);
    std::string digits;
    char c = 0;
    // Blocks until Xvfb has written its number and a newline. The parent's write end is already
    // closed, so if Xvfb exits without reporting, the read ends and digits stays empty.
    while (::read(number[0], &c, 1) == 1 && c != '\n') {
        digits += c;
    }
    ::close(number[0]);
    if (digits.empty()) {
        throw std::runtime_error("Xvfb gave no display");
    }
    display_ = ":" + digits;
    std::string withEnvironment =
        "env -u LANG -u LC_ALL -u LC_CTYPE -u NO_COLOR -u COLORTERM -u TMUX -u STY";
    // The settings follow the -u options, so a test can set a variable again that was just
    // removed. Each is put in single quotes for sh, so it must not contain one itself.
    for (const std::string& setting : environment) {
        withEnvironment += " '" + setting + "'";
    }
    const std::string print = (dir_ / "screen").string();
    // xdotool's --window option sends synthetic events, which xterm ignores unless allowSendEvents
    // is on. The -e option must stay last, because xterm takes everything after it as the command
    // to run.
    xterm_ =
        spawn({"xterm", "-geometry", std::to_string(columns) + "x" + std::to_string(rows), "-xrm",
               "XTerm*allowSendEvents: true", "-xrm", "XTerm*printModeImmediate: 2", "-xrm",
               "XTerm*printOptsImmediate: 1", "-xrm", "XTerm*printFileImmediate: " + print, "-xrm",
               "XTerm*VT100.translations: #override Meta<Key>p: print-immediate()", "-e", "sh",
               "-c", withEnvironment + " " + command},
              {"DISPLAY=" + display_});
    // With --sync the search waits until a window of this process exists, so keys are not sent
    // before there is one to take them. Its first output line is the window id.
    const ProcessResult found = runProcess(
        {"xdotool", "search", "--sync", "--pid", std::to_string(xterm_)}, {"DISPLAY=" + display_});
    window_ = found.output.substr(0, found.output.find('\n'));
    if (window_.empty()) {
        throw std::runtime_error("xterm's window did not appear");
    }
}

XtermSession::~XtermSession() {
    // xterm goes first, while the display it is connected to still exists.
    end(xterm_);
    end(server_);
}

void XtermSession::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    runProcess(argv, {"DISPLAY=" + display_});
}

void XtermSession::sendKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        std::string keysym;
        // The table is tried before the single-character case, so "/" goes out as slash.
        if (const auto it = keysyms().find(key); it != keysyms().end()) {
            keysym = it->second;
        } else if (key.size() == 3 && key.starts_with("C-")) {
            // "C-c" becomes "ctrl+c".
            keysym = "ctrl+" + key.substr(2);
        } else if (key.size() == 1) {
            keysym = key;
        } else {
            throw std::runtime_error("no keysym for the key " + key);
        }
        xdotool({"key", "--window", window_, keysym});
    }
}

void XtermSession::sendText(std::string_view text) {
    xdotool({"type", "--window", window_, std::string(text)});
}

PaneCapture XtermSession::capture() {
    namespace fs = std::filesystem;
    // Clears earlier prints, so that the file looked for below comes from this one.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        fs::remove(entry.path());
    }
    xdotool({"key", "--window", window_, "alt+p"});
    // The file is named by the second it was printed in, and a print in the same second as
    // one before it (one this capture removed too early) goes on the end of the same file:
    // the newest file's last rows are this print.
    std::vector<std::string> lines;
    pollUntil([&] {
        fs::path newest;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            // Paths compare as text, so the name with the latest time wins; the empty path sorts
            // before all of them.
            newest = std::max(newest, entry.path());
        }
        if (newest.empty()) {
            return false;
        }
        const std::vector<std::uint8_t> bytes = readBytes(newest);
        const std::string printed(bytes.begin(), bytes.end());
        lines.clear();
        for (std::size_t start = 0, end = printed.find("\r\n"); end != std::string::npos;
             start = end + 2, end = printed.find("\r\n", start)) {
            lines.push_back(printed.substr(start, end - start));
        }
        // Complete when every row of the last print is there, each ended by CR LF.
        return printed.ends_with("\r\n") && !lines.empty() &&
               lines.size() % static_cast<std::size_t>(rows_) == 0;
    });
    // Keeps the last print only: with 25 rows, 50 lines lose their first 25. If polling timed out
    // with fewer lines, the resize adds empty ones, whose cells count as having unknown colours.
    if (lines.size() >= static_cast<std::size_t>(rows_)) {
        lines.erase(lines.begin(), lines.end() - rows_);
    }
    lines.resize(static_cast<std::size_t>(rows_));
    PaneCapture c;
    c.rows = rows_;
    c.columns = columns_;
    c.cursorRow = -1;
    c.cursorColumn = -1;
    TerminalModel model(rows_, columns_);
    std::vector<int> lengths;
    for (int row = 0; row < rows_; ++row) {
        std::string line = lines[static_cast<std::size_t>(row)];
        if (line.starts_with("\x1B#5")) {
            line.erase(0, 3);  // the line's width attribute: single
        }
        // Resets the attributes first, so that colours left on at the end of one row do not run
        // into the next. Terminal rows count from 1, hence row + 1.
        model.feed("\x1B[0m\x1B[" + std::to_string(row + 1) + "H" + semicolonColours(line));
        // The cursor's column tells how many cells the line filled. If the cursor has left the
        // row, the line is taken to have filled it.
        lengths.push_back(model.cursorRow() == row ? model.cursorColumn() : columns_);
    }
    c.cells.resize(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            ModelCell cell = model.cell(row, column);
            // xterm leaves out the blanks after the last cell written in a row.
            cell.coloursKnown = column < lengths[static_cast<std::size_t>(row)];
            c.cells[static_cast<std::size_t>(row)].push_back(cell);
        }
    }
    return c;
}

std::string XtermSession::waitForScreen(const TextScreen& screen, Rendering rendering,
                                        int hiddenRows, std::chrono::milliseconds limit) {
    limit *= 3;  // every look is an X event, a file written and two programs run
    // Each look replaces the report, so after a timeout the caller gets the differences of the
    // last capture; an empty report means a match.
    std::string report;
    pollUntil(
        [&] {
            const PaneCapture c = capture();
            report = cellDifferences(
                [&](int row, int column) -> const ModelCell& { return c.cells[row][column]; },
                screen, hiddenRows, rendering.depth, rendering.glyphs, rendering.shownBy);
            return report.empty();
        },
        limit);
    return report;
}

}  // namespace selfdoc::testing
