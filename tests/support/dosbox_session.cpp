/*
 * Drives one DOSBox in a Node child process over two pipes: request() writes a command line and
 * reads a reply line, and some replies are followed by raw bytes that readBytes() must take before
 * the next request. The constructor queues files and autoexec lines, boots, and learns the screen
 * reader from the calibration picture, so a constructed session has a value in reader_. After
 * that, keys go out as driver commands and the screen comes back as pictures that reader_ turns
 * into cells. Requests share one stream and pending_, so they must not overlap.
 */
#include "support/dosbox_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "pc/cp437.h"

namespace selfdoc::testing {
namespace {

// Key codes of the js-dos keyboard (GLFW's numbering).
constexpr int kShift = 340;
constexpr int kControl = 341;

const std::pair<const char*, int> kNamedKeys[] = {
    {"Escape", 256}, {"Enter", 257},  {"Tab", 258},    {"BSpace", 259}, {"Insert", 260},
    {"IC", 260},     {"Delete", 261}, {"DC", 261},     {"Right", 262},  {"Left", 263},
    {"Down", 264},   {"Up", 265},     {"PageUp", 266}, {"PPage", 266},  {"PageDown", 267},
    {"NPage", 267},  {"Home", 268},   {"End", 269},    {"Space", 32},
};

// The shifted characters of a US keyboard and the key each is on.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
// Paired with kShifted by position, so both strings must keep the same length and order: ':'
// stands at index 15 there and ';' at index 15 here, which makes ':' Shift with the ';' key.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string modulesDir() {
    return SELFDOC_DOS_NODE_MODULES;
}

}  // namespace

std::string DosBoxSession::unavailable() {
    if (::access(SELFDOC_DOS_CALIBRATION, R_OK) != 0) {
        return "the DOS test programs are not built (no nasm when this build was configured; "
               ".ci/run installs it)";
    }
    if (::access((modulesDir() + "/emulators/package.json").c_str(), R_OK) != 0) {
        return "the npm package emulators is not installed in " + modulesDir() +
               " (ctest's dos_npm_install does it; it needs node and npm)";
    }
    return "";
}

DosBoxSession::DosBoxSession(const std::vector<DosFile>& files,
                             const std::vector<std::string>& commands) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        throw std::runtime_error("no pipe for DOSBox's driver");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // The child must drop its copy of in[1]: while it held a write end of its own standard
        // input, it would see no end of file when stop() closes the parent's end.
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            ::close(fd);
        }
        ::setenv("SELFDOC_NODE_MODULES", SELFDOC_DOS_NODE_MODULES, 1);
        ::execlp("node", "node", SELFDOC_DOSBOX_DRIVER, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toDriver_ = in[1];
    fromDriver_ = out[0];
    try {
        // The autoexec lines are queued in the order they are to run, so the calibration program
        // goes ahead of the session's commands, and everything is queued before "boot".
        request(std::string("file CALIBRAT.COM ") + SELFDOC_DOS_CALIBRATION);
        request("autoexec CALIBRAT.COM");
        for (const DosFile& file : files) {
            request("file " + file.name + " " + file.hostPath);
        }
        for (const std::string& command : commands) {
            request("autoexec " + command);
        }
        request("boot");
        calibrate();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the child and the pipes are
        // released here.
        stop();
        throw;
    }
}

DosBoxSession::~DosBoxSession() {
    stop();
}

void DosBoxSession::stop() {
    // pid_ is -1 once the child has been reaped; to waitpid and kill, -1 would mean more than this
    // one process.
    if (pid_ <= 0) {
        return;
    }
    // Closing the requests ends the driver; one that does not end in time is killed.
    ::close(toDriver_);
    const bool ended = pollUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; },
                                 std::chrono::milliseconds(5000));
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(fromDriver_);
    pid_ = -1;
}

// Serves pending_ first and reads the pipe only for what is still wanting. It blocks without a
// time limit and throws when the driver closes its end first.
std::vector<std::uint8_t> DosBoxSession::readBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(pending_.begin(),
                                    pending_.begin() + std::min(count, pending_.size()));
    pending_.erase(0, bytes.size());
    while (bytes.size() < count) {
        std::array<char, 65536> buffer;
        const ssize_t n = ::read(fromDriver_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("DOSBox's driver ended");
        }
        // With 10 bytes asked for, 4 in hand and 20 read, 6 are taken and 14 kept. pending_ is
        // empty whenever this loop runs, or its bytes would have sufficed, so appending keeps the
        // stream's order.
        const std::size_t taken = std::min(count - bytes.size(), static_cast<std::size_t>(n));
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + taken);
        pending_.append(buffer.data() + taken, static_cast<std::size_t>(n) - taken);
    }
    return bytes;
}

// One request, one reply line, in step. A reply that announces a payload leaves it unread; the
// caller has to take exactly that many bytes, or the next request would read them as its reply.
std::string DosBoxSession::request(const std::string& line) {
    const std::string sent = line + "\n";
    for (std::size_t at = 0; at < sent.size();) {
        const ssize_t n = ::write(toDriver_, sent.data() + at, sent.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("DOSBox's driver does not take requests");
        }
        at += static_cast<std::size_t>(n);
    }
    std::string reply;
    while (true) {
        const std::vector<std::uint8_t> byte = readBytes(1);
        if (byte[0] == '\n') {
            break;
        }
        reply += static_cast<char>(byte[0]);
    }
    if (startsWith(reply, "error ")) {
        throw std::runtime_error("DOSBox's driver, on " + line + ": " + reply.substr(6));
    }
    return reply;
}

void DosBoxSession::calibrate() {
    const bool learnt = pollUntil([&] {
        reader_ = DosScreenReader::learn(picture());
        return reader_.has_value();
    });
    if (!learnt) {
        throw std::runtime_error("DOSBox never showed the calibration screen");
    }
    sendKey("Enter");
}

ScreenPicture DosBoxSession::picture() {
    const std::string reply = request("frame");
    ScreenPicture picture;
    // The byte count follows the first space of the reply. Without a space, find gives npos, npos
    // + 1 is 0, and the whole reply is parsed.
    picture.rgba = readBytes(std::stoul(reply.substr(reply.find(' ') + 1)));
    if (picture.rgba.size() != std::size_t{ScreenPicture::kWidth} * ScreenPicture::kHeight * 4) {
        throw std::runtime_error("DOSBox's picture has " + std::to_string(picture.rgba.size()) +
                                 " bytes");
    }
    return picture;
}

void DosBoxSession::sendCode(int code, const char* verb) {
    request(std::string(verb) + " " + std::to_string(code));
}

void DosBoxSession::sendKey(const std::string& name) {
    for (const auto& [known, code] : kNamedKeys) {
        if (name == known) {
            sendCode(code, "key");
            return;
        }
    }
    // "F3" gives 289 + 3 = 292 and "F12" gives 301. A lone "F" is too short for this branch and is
    // typed as a letter below.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && std::isdigit(name[1])) {
        sendCode(289 + std::stoi(name.substr(1)), "key");
        return;
    }
    if (startsWith(name, "C-") && name.size() == 3) {
        sendCode(kControl, "down");
        sendText(name.substr(2));
        sendCode(kControl, "up");
        return;
    }
    if (name.size() == 1) {
        sendText(name);
        return;
    }
    throw std::runtime_error("no DOS key is called " + name);
}

void DosBoxSession::sendKeys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        sendKey(name);
    }
}

void DosBoxSession::sendText(std::string_view text) {
    for (const char c : text) {
        int code = static_cast<unsigned char>(c);
        bool shift = false;
        if (c >= 'a' && c <= 'z') {
            // A letter's key code is its capital in ASCII: 'a' (97) goes out as 65 without Shift,
            // 'A' as 65 with it.
            code = c - 'a' + 'A';
        } else if (c >= 'A' && c <= 'Z') {
            shift = true;
        } else if (const std::size_t at = kShifted.find(c); at != std::string_view::npos) {
            code = static_cast<unsigned char>(kUnshifted[at]);
            shift = true;
        } else if (!(c == ' ' || (c >= '0' && c <= '9') ||
                     kUnshifted.find(c) != std::string_view::npos)) {
            // Line ends, tabs and bytes from 0x80 up land here; Enter and Tab go through sendKey()
            // by name. Characters before the refused one have already been typed.
            throw std::runtime_error(std::string("no US key types ") + c);
        }
        if (shift) {
            sendCode(kShift, "down");
        }
        sendCode(code, "key");
        if (shift) {
            sendCode(kShift, "up");
        }
    }
}

std::string DosBoxSession::waitForScreen(const TextScreen& screen,
                                         std::chrono::milliseconds limit) {
    std::vector<std::string> last;
    const bool shown = pollUntil(
        [&] {
            last = reader_->differences(picture(), screen);
            return last.empty();
        },
        limit);
    if (shown) {
        return "";
    }
    std::string report;
    // The screen has 2000 cells, so the report is capped: with 30 differing it lists 12 and adds
    // "... 18 cells more".
    for (std::size_t i = 0; i < last.size() && i < 12; ++i) {
        report += last[i] + "\n";
    }
    if (last.size() > 12) {
        report += "... " + std::to_string(last.size() - 12) + " cells more\n";
    }
    return report;
}

std::string DosBoxSession::waitForScreen(const TextScreen& screen, Rendering /*rendering*/,
                                         int hiddenRows, std::chrono::milliseconds limit) {
    if (hiddenRows != 0) {
        return "the DOS screen has no hidden rows\n";
    }
    return waitForScreen(screen, limit);
}

PaneCapture DosBoxSession::capture() {
    const TextScreen shown = screen();
    PaneCapture pane;
    pane.rows = kScreenRows;
    pane.columns = kScreenColumns;
    pane.cursorRow = -1;
    pane.cursorColumn = -1;
    pane.cells.assign(kScreenRows, std::vector<ModelCell>(kScreenColumns));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = shown.cell(row, column);
            ModelCell& model = pane.cells[row][column];
            // read() gives the lowest character that draws a cell alike, so a blank can come back
            // as 0x00. Made a space, it can match in a text search.
            model.glyph = cell.character == 0x00 ? U' ' : cp437::codePoint(cell.character);
            model.foreground =
                kRgbColour | static_cast<int>(reader_->colour(cell.attribute & 0x0F));
            // Attribute 0x1F has foreground 15 in its low half and background 1 in its high half;
            // bit 7 belongs to the background, which can so reach 15.
            model.background = kRgbColour | static_cast<int>(reader_->colour(cell.attribute >> 4));
        }
    }
    return pane;
}

bool DosBoxSession::waitForText(std::string_view text, std::chrono::milliseconds limit) {
    // One reading of the screen a poll: a reading is 2000 cells matched against 256 glyphs.
    return pollUntil([&] { return capture().contains(text); }, limit);
}

// A missing file gives nothing, while one announced with length 0 gives an empty vector.
std::optional<std::vector<std::uint8_t>> DosBoxSession::readFile(const std::string& name) {
    const std::string reply = request("read " + name);
    if (reply == "missing") {
        return std::nullopt;
    }
    return readBytes(std::stoul(reply.substr(reply.find(' ') + 1)));
}

}  // namespace selfdoc::testing
