/*
 * Runs a program inside a tmux server of its own by spawning the tmux command for each action, and
 * turns what tmux prints back into cells. The constructor starts the server, sets its options and
 * launches the program; keys, resizes and queries then go through tmux(), which names the private
 * socket each time. capture() replays tmux's text into a TerminalModel, and the waits repeat such
 * queries through pollUntil until a condition holds or the time is up. Comparisons with a
 * TextScreen end in differences(), whose empty string means a match and so ends the wait.
 */
#include "support/tmux_driver.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "base/utf8_encoder.h"
#include "support/process.h"

namespace selfdoc::testing {
namespace {

// The process id keeps test programs running at the same time apart, the counter keeps the
// sessions within one program apart; it is atomic so that two threads cannot draw the same number.
std::string uniqueSocket() {
    static std::atomic<int> counter{0};
    return "selfdoc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string hexByte(unsigned char b) {
    char s[3];
    std::snprintf(s, sizeof s, "%02x", b);
    return s;
}

// The cells a captured line fills: its characters, not its escape sequences (CSI ... final
// byte), control bytes nor the continuation bytes of UTF-8.
int cellsIn(const std::string& line) {
    int cells = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
            // The scan starts after the '[', which is itself in the final byte range and would end
            // it at once. It stops on the final byte, and the outer loop's increment steps over
            // that: ESC [ 1 m A counts one cell.
            i += 2;
            while (i < line.size() && !(line[i] >= 0x40 && line[i] <= 0x7E)) {
                ++i;
            }
        } else if ((b & 0xC0) != 0x80 && b >= 0x20) {  // SO and SI take no cell
            // The first byte of a UTF-8 character counts for the whole of it: C3 A9 is one cell,
            // from C3 alone.
            ++cells;
        }
    }
    return cells;
}

}  // namespace

// The test runs before the clock is looked at, so it is tried at least once even with a limit of
// zero. The limit does not interrupt a test under way, so a slow one can end later than the
// deadline.
bool pollUntil(const std::function<bool()>& test, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (test()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string PaneCapture::text(int row) const {
    std::string s;
    for (const ModelCell& cell : cells[row]) {
        appendUtf8(s, cell.glyph);
    }
    // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole string goes.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool PaneCapture::contains(std::string_view wanted) const {
    // Rows are searched one at a time, so text that runs over from one row to the next is not
    // found, nor are blanks wanted after a row's last glyph.
    for (int row = 0; row < rows; ++row) {
        if (text(row).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TmuxSession::TmuxSession(const std::string& command, int columns, int rows,
                         const std::vector<std::string>& environment)
    : socket_(uniqueSocket()) {
    // The program sees the same terminal whoever runs the tests: a 16-colour TERM, no colour
    // announcement, no locale (taken as UTF-8) and colours wanted, unless `environment` says
    // otherwise.
    std::string withEnvironment =
        "env -u LANG -u LC_ALL -u LC_CTYPE -u NO_COLOR -u COLORTERM TERM=screen";
    // These follow the -u options and TERM=screen, and env applies settings in order, so a TERM
    // given here wins. The single quotes keep blanks and shell characters as they are; a setting
    // must not contain a single quote itself.
    for (const std::string& setting : environment) {
        withEnvironment += " '" + setting + "'";
    }
    // The options are set before the session exists, so that the pane has its size from the
    // start and stays when the program ends, however soon.
    tmux({"-f",
          "/dev/null",
          "start-server",
          ";",
          "set-option",
          "-g",
          "status",
          "off",
          ";",
          "set-option",
          "-g",
          "remain-on-exit",
          "on",
          ";",
          "new-session",
          "-d",
          "-x",
          std::to_string(columns),
          "-y",
          std::to_string(rows),
          withEnvironment + " " + command});
    // tmux leaves its socket behind when the server ends; the destructor removes it.
    socketPath_ = tmux({"display-message", "-p", "#{socket_path}"});
    // Empty output leaves an empty path, for which killServer removes nothing.
    socketPath_.erase(socketPath_.find_last_not_of('\n') + 1);
}

TmuxSession::~TmuxSession() {
    killServer();
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
    // Each argument stays a string of its own, so no shell quoting is needed here, and a lone ";"
    // separates tmux commands. Only the output is passed on, so callers must cope with an empty or
    // unexpected one.
    std::vector<std::string> argv{"tmux", "-L", socket_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv).output;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{"send-keys"};
    for (const std::string& key : keys) {
        // Ordinary keys are gathered into one send-keys command, which a remapped key splits. With
        // "Up" remapped, the keys a, Up, b become three commands: a, then the bytes of Up, then b.
        const auto as = std::find_if(keyBytes_.begin(), keyBytes_.end(),
                                     [&](const auto& entry) { return entry.first == key; });
        if (as == keyBytes_.end()) {
            arguments.push_back(key);
            continue;
        }
        // In order: what came before, then these bytes.
        if (arguments.size() > 1) {
            tmux(arguments);
            // Only the command name stays, ready for the keys that follow.
            arguments.resize(1);
        }
        sendBytes(as->second);
    }
    // A size of 1 means no key is waiting, as after a remapped last key or for an empty list.
    if (arguments.size() > 1) {
        tmux(arguments);
    }
}

void TmuxSession::sendKeyAs(const std::string& name, const std::string& bytes) {
    keyBytes_.emplace_back(name, bytes);
}

void TmuxSession::sendText(std::string_view text) {
    // With -l tmux does not look for key names, so "Enter" is typed as five letters.
    tmux({"send-keys", "-l", std::string(text)});
}

void TmuxSession::sendBytes(std::string_view bytes) {
    // With -H each argument is a character code in hexadecimal: ESC [ A goes out as 1b 5b 41.
    std::vector<std::string> arguments{"send-keys", "-H"};
    for (const char b : bytes) {
        arguments.push_back(hexByte(static_cast<unsigned char>(b)));
    }
    tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

PaneCapture TmuxSession::capture() {
    // The order of these fields is the order in which sscanf reads them below; change both
    // together.
    const std::string info =
        tmux({"display-message", "-p",
              "#{pane_height} #{pane_width} #{cursor_y} #{cursor_x} #{alternate_on} "
              "#{keypad_flag} #{cursor_flag}"});
    PaneCapture c;
    int alternate = 0;
    int keypad = 0;
    int cursor = 0;
    std::sscanf(info.c_str(), "%d %d %d %d %d %d %d", &c.rows, &c.columns, &c.cursorRow,
                &c.cursorColumn, &alternate, &keypad, &cursor);
    c.alternateScreen = alternate != 0;
    c.keypadApplication = keypad != 0;
    c.cursorVisible = cursor != 0;
    // When the query gave no numbers the size is still 0. The capture then has no cells,
    // contains() finds nothing in it and differences() reports its size, so a polling wait simply
    // tries again.
    if (c.rows <= 0 || c.columns <= 0) {
        c.rows = 0;
        c.columns = 0;
        return c;
    }
    // The capture is lines of text with SGR sequences; a model terminal reads it back. Each
    // line ends at the last cell tmux holds as written: the erased cells after it come out
    // as nothing, so their colours are unknown.
    const std::string lines = tmux({"capture-pane", "-p", "-e", "-N"});
    TerminalModel model(c.rows, c.columns);
    std::string bytes;
    std::vector<int> reported;
    int row = 0;
    std::size_t start = 0;
    while (start < lines.size() && row < c.rows) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        const std::string line = lines.substr(start, end - start);
        // Each line is placed by a cursor move, row 0 by ESC [ 1 H, because a line feed after the
        // last row would scroll the model.
        bytes += "\x1B[" + std::to_string(row + 1) + "H" + line;
        reported.push_back(cellsIn(line));
        start = end + 1;
        ++row;
    }
    model.feed(bytes);
    c.cells.assign(static_cast<std::size_t>(c.rows), {});
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
            c.cells[r].push_back(model.cell(r, col));
            // If row 0 reported 5 cells, its columns 0 to 4 have known colours and the rest do
            // not. A row for which tmux gave no line has none known; testing r first keeps the
            // index in range.
            c.cells[r].back().coloursKnown = r < static_cast<int>(reported.size()) &&
                                             col < reported[static_cast<std::size_t>(r)];
        }
    }
    return c;
}

bool TmuxSession::waitFor(const std::function<bool(const PaneCapture&)>& test,
                          std::chrono::milliseconds limit) {
    return pollUntil([&] { return test(capture()); }, limit);
}

bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds limit) {
    return waitFor([&](const PaneCapture& c) { return c.contains(text); }, limit);
}

PaneCapture TmuxSession::stableCapture(std::chrono::milliseconds limit) {
    PaneCapture last = capture();
    PaneCapture now;
    pollUntil(
        [&] {
            now = capture();
            // Only the size in rows, the cursor and the glyphs count; a change of colour alone
            // does not make two captures differ. The row counts are compared first, so that
            // text(r) is valid for both.
            bool same = now.rows == last.rows && now.cursorRow == last.cursorRow &&
                        now.cursorColumn == last.cursorColumn;
            for (int r = 0; same && r < now.rows; ++r) {
                same = now.text(r) == last.text(r);
            }
            last = now;
            return same;
        },
        limit);
    // At the limit this is the latest capture, though the screen had not settled.
    return now;
}

bool ProgramSession::waitForText(std::string_view text, std::chrono::milliseconds limit) {
    return pollUntil([&] { return capture().contains(text); }, limit);
}

std::string waitForCapturedScreen(ProgramSession& session, const TextScreen& screen,
                                  Rendering rendering, int hiddenRows,
                                  std::chrono::milliseconds limit) {
    // Kept outside the lambda so that the last look's differences are still there when the limit
    // passes.
    std::string report;
    pollUntil(
        [&] {
            report = differences(session.capture(), screen, hiddenRows, rendering);
            return report.empty();
        },
        limit);
    return report;
}

std::string TmuxSession::waitForScreen(const TextScreen& screen, Rendering rendering,
                                       int hiddenRows, std::chrono::milliseconds limit) {
    return waitForCapturedScreen(*this, screen, rendering, hiddenRows, limit);
}

std::string differences(const PaneCapture& pane, const TextScreen& screen, int hiddenRows,
                        Rendering rendering) {
    const int rows = kScreenRows - hiddenRows;
    // The pane may be larger than needed but not smaller: the lookup below indexes its cells
    // without a check.
    if (pane.rows < rows || pane.columns < kScreenColumns) {
        return "the pane is " + std::to_string(pane.columns) + "x" + std::to_string(pane.rows) +
               "\n";
    }
    std::string report = cellDifferences(
        [&](int row, int column) -> const ModelCell& { return pane.cells[row][column]; }, screen,
        hiddenRows, rendering.depth, rendering.glyphs, rendering.shownBy);
    const CursorPosition cursor = screen.cursor();
    // The pane counts rows from its own top: with 2 hidden rows, screen row 5 is pane row 3. The
    // message adds them back, so both positions read as screen rows.
    if (pane.cursorRow != cursor.row - hiddenRows || pane.cursorColumn != cursor.column) {
        report += "cursor at row " + std::to_string(pane.cursorRow + hiddenRows) + " column " +
                  std::to_string(pane.cursorColumn) + ", want row " + std::to_string(cursor.row) +
                  " column " + std::to_string(cursor.column) + "\n";
    }
    return report;
}

bool TmuxSession::bellRang() {
    return tmux({"display-message", "-p", "#{window_bell_flag}"}).starts_with("1");
}

int TmuxSession::panePid() {
    return std::atoi(tmux({"display-message", "-p", "#{pane_pid}"}).c_str());
}

std::string TmuxSession::paneTty() {
    std::string tty = tmux({"display-message", "-p", "#{pane_tty}"});
    tty.erase(tty.find_last_not_of('\n') + 1);
    return tty;
}

int TmuxSession::waitForExit(std::chrono::milliseconds limit) {
    int status = -1;
    pollUntil(
        [&] {
            const std::string dead =
                tmux({"display-message", "-p", "#{pane_dead} #{pane_dead_status}"});
            int isDead = 0;
            // Both numbers are needed: "1 3" ends the wait with status 3, while a running program
            // has no status yet and yields only one.
            if (std::sscanf(dead.c_str(), "%d %d", &isDead, &status) == 2 && isDead == 1) {
                return true;
            }
            // sscanf may have stored a number in a round that did not count; the answer at the
            // limit must be -1.
            status = -1;
            return false;
        },
        limit);
    return status;
}

void TmuxSession::killServer() {
    // The flag lets a test end the server early and the destructor call this again without effect.
    if (alive_) {
        tmux({"kill-server"});
        alive_ = false;
        if (!socketPath_.empty()) {
            // This also runs in the destructor, so a failed removal must not throw.
            std::error_code ignored;
            std::filesystem::remove(socketPath_, ignored);
        }
    }
}

}  // namespace selfdoc::testing
