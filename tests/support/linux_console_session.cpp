/*
 * Boots a virtual machine whose init runs one program on the Linux console, and turns its VGA text
 * memory into cells that can be compared with a headless screen. The constructor packs an
 * initramfs and forks QEMU; connect() then opens the QMP socket and polls until the program has
 * drawn. From then on key presses and screen reads go through monitor() to execute(), which sends
 * one JSON command and reads lines until its answer comes. They share one socket and the pending_
 * buffer, so each answer has to be read before the next command goes out.
 */
#include "support/linux_console_session.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "pc/cp437.h"
#include "pc/text_screen.h"
#include "pc/vga_palette.h"
#include "support/process.h"

namespace selfdoc::testing {
namespace {

constexpr const char* kQemu = "qemu-system-x86_64";
constexpr std::uint32_t kVgaText = 0xB8000;
// At 80 x 25 this is 2000 cells of one 16-bit word each; capture() asks for this many and accepts
// no other number.
constexpr std::size_t kCells = std::size_t{kScreenRows} * kScreenColumns;
// A boot under emulation on a busy machine: seconds, and more under the sanitisers.
constexpr std::chrono::milliseconds kBootLimit{120000};

// Keys by tmux's names, as QEMU's sendkey names them.
const std::pair<std::string_view, std::string_view> kNamedKeys[] = {
    {"Escape", "esc"},  {"Enter", "ret"},     {"Tab", "tab"},    {"BSpace", "backspace"},
    {"Space", "spc"},   {"Insert", "insert"}, {"IC", "insert"},  {"Delete", "delete"},
    {"DC", "delete"},   {"Up", "up"},         {"Down", "down"},  {"Left", "left"},
    {"Right", "right"}, {"Home", "home"},     {"End", "end"},    {"PageUp", "pgup"},
    {"PPage", "pgup"},  {"PageDown", "pgdn"}, {"NPage", "pgdn"},
};

// The characters of a US keyboard's keys that QEMU names by the key, unshifted and shifted.
const std::pair<char, std::string_view> kPunctuation[] = {
    {'-', "minus"},      {'=', "equal"},     {'[', "bracket_left"}, {']', "bracket_right"},
    {'\\', "backslash"}, {';', "semicolon"}, {'\'', "apostrophe"},  {',', "comma"},
    {'.', "dot"},        {'/', "slash"},     {'`', "grave_accent"}, {' ', "spc"},
};
// Paired by index with kUnshifted: Shift and the key at the same place there type the character
// here, as ':' and ';' both stand at 15. The two strings must keep the same length and order.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";

// QEMU's name of the key that types `c`, with "shift-" where it needs Shift.
std::string keyTyping(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return std::string(1, c);
    }
    if (c >= 'A' && c <= 'Z') {
        return "shift-" + std::string(1, static_cast<char>(c - 'A' + 'a'));
    }
    std::string shift;
    if (const std::size_t at = kShifted.find(c); at != std::string_view::npos) {
        // '?' is at place 19, so c becomes '/' and the table below gives "shift-slash". '!'
        // becomes '1' and returns at once as "shift-1", because digits have no row in
        // kPunctuation.
        c = kUnshifted[at];
        shift = "shift-";
        if (c >= '0' && c <= '9') {
            return shift + c;
        }
    }
    for (const auto& [character, name] : kPunctuation) {
        if (character == c) {
            return shift + std::string(name);
        }
    }
    throw std::runtime_error(std::string("no US key types ") + c);
}

// Takes the readable vmlinuz- file whose path sorts last as a string. With the error_code a /boot
// that cannot be opened gives no entries instead of an exception, and the empty result is what
// unavailable() reports.
std::string newestKernel() {
    std::string newest;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/boot", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("vmlinuz-") && ::access(entry.path().c_str(), R_OK) == 0 &&
            entry.path().string() > newest) {
            newest = entry.path().string();
        }
    }
    return newest;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path == nullptr ? "/usr/bin:/bin" : path;
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        // After the last colon find gives npos, so substr takes the whole rest; dirs then becomes
        // empty and the loop ends.
        const std::string dir(dirs.substr(0, colon));
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return false;
}

// The program's ELF header says x86-64.
bool isX86_64(const std::string& program) {
    const std::vector<std::uint8_t> bytes = readBytes(program);
    // The length test comes first so that the later reads stay inside the file. The ELF machine
    // field lies at offsets 18 and 19, low byte first, and 0x003E means x86-64.
    return bytes.size() > 19 &&
           std::memcmp(bytes.data(),
                       "\x7F"
                       "ELF",
                       4) == 0 &&
           bytes[18] == 0x3E && bytes[19] == 0x00;
}

// One entry of a "newc" cpio archive, as the kernel unpacks an initramfs.
void appendEntry(std::vector<std::uint8_t>& archive, const std::string& name, unsigned mode,
                 const std::vector<std::uint8_t>& data, unsigned deviceMajor = 0,
                 unsigned deviceMinor = 0) {
    // Counts on from call to call, so that entries do not share an inode number.
    static unsigned inode = 1;
    char header[111];
    // The magic's 6 characters and 13 fields of 8 hex digits make 110; the array's last byte takes
    // snprintf's NUL, which is not copied to the archive. The name's length counts its own NUL.
    std::snprintf(header, sizeof header,
                  "070701%08X%08X%08X%08X%08X%08X%08zX%08X%08X%08X%08X%08zX%08X", inode++, mode, 0u,
                  0u, 1u, 0u, data.size(), 0u, 0u, deviceMajor, deviceMinor, name.size() + 1, 0u);
    archive.insert(archive.end(), header, header + 110);
    archive.insert(archive.end(), name.begin(), name.end());
    archive.push_back(0);
    // Name and data are each padded with zeros to a multiple of four. Rounding the whole archive's
    // size does this because each entry starts on such a multiple: for "dev", 110 + 4 = 114
    // becomes 116.
    archive.resize((archive.size() + 3) & ~std::size_t{3});
    archive.insert(archive.end(), data.begin(), data.end());
    archive.resize((archive.size() + 3) & ~std::size_t{3});
}

// Whether the ELF file `path` runs without a dynamic loader (has no PT_INTERP).
bool isStatic(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    // Reads a little-endian number of `size` bytes by going from its last byte to its first; at()
    // throws if it would run past the end of the file.
    auto number = [&](std::size_t at, int size) {
        std::uint64_t n = 0;
        for (int k = size - 1; k >= 0; --k) {
            n = n << 8 | bytes.at(at + static_cast<std::size_t>(k));
        }
        return n;
    };
    // A file too short for the 64-byte header, or not a 64-bit ELF file (class byte 2), counts as
    // not static.
    if (bytes.size() < 64 ||
        std::memcmp(bytes.data(),
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        bytes[4] != 2) {
        return false;
    }
    // In the 64-bit ELF header the program header table's offset is at 32, the size of an entry at
    // 54 and their number at 56. Each entry begins with its four-byte type, where 3 is PT_INTERP.
    const std::uint64_t table = number(32, 8);
    const std::uint64_t entrySize = number(54, 2);
    for (std::uint64_t k = 0; k < number(56, 2); ++k) {
        // An entry whose type lies past the end of the file also gives false, so a truncated file
        // is not taken for a static one.
        if (table + k * entrySize + 4 > bytes.size() ||
            number(static_cast<std::size_t>(table + k * entrySize), 4) == 3) {
            return false;
        }
    }
    return true;
}

constexpr const char* kBusyBox = "/bin/busybox";

// The console's first terminal as the program's controlling terminal, as a login gives it
// (BusyBox's cttyhack finds it); once the program has ended, its exit status is printed
// where the shell's prompt would be, and the machine waits.
constexpr char kInit[] = R"(#!/bin/busybox sh
/bin/busybox mount -t devtmpfs devtmpfs /dev
/bin/busybox mount -t sysfs sysfs /sys
/bin/busybox setsid /bin/busybox cttyhack /bin/busybox sh -c '/program; echo "status=$?"'
exec /bin/busybox sleep 2147483647
)";

std::vector<std::uint8_t> initramfs(const std::string& program) {
    std::vector<std::uint8_t> archive;
    // Directories go in ahead of the files they hold, since the kernel unpacks entries in order
    // and does not create missing parents.
    for (const char* dir : {"dev", "sys", "bin"}) {
        appendEntry(archive, dir, 040755, {});
    }
    // Character device 5:1. The kernel opens it as init's standard streams before the script has
    // mounted devtmpfs, so it has to be in the archive already.
    appendEntry(archive, "dev/console", 020600, {}, 5, 1);
    appendEntry(archive, "bin/busybox", 0100755, readBytes(kBusyBox));
    // Nothing here supplies a dynamic loader or shared libraries, so the program has to be static,
    // as BusyBox is.
    appendEntry(archive, "program", 0100755, readBytes(program));
    appendEntry(archive, "init", 0100755, bytesOf(kInit));
    // An entry of this name marks the end of a cpio archive and must stay last.
    appendEntry(archive, "TRAILER!!!", 0, {});
    return archive;
}

// The text of the JSON string that starts at `at` (its opening quote).
std::string jsonString(const std::string& json, std::size_t at) {
    std::string text;
    // Starts after the opening quote and returns at the first unescaped one, so text that follows
    // the string is ignored. Without a closing quote the loop runs out and the function throws.
    for (std::size_t i = at + 1; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            return text;
        }
        if (c != '\\' || i + 1 == json.size()) {
            text += c;
            continue;
        }
        const char escaped = json[++i];
        switch (escaped) {
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'u':
                // QMP escapes only control characters and non-ASCII bytes this way.
                text += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
                // i stands on the 'u'; this moves it to the last of the four digits, and the
                // loop's own step goes past it.
                i += 4;
                break;
            default:
                text += escaped;  // \" \\ \/
        }
    }
    throw std::runtime_error("QMP answered a string without its end: " + json);
}

}  // namespace

// The reasons are tried in turn and the first that holds is returned. The constructor makes the
// same check, so a test that does not skip gets this text as an exception.
std::string LinuxConsoleSession::unavailable() {
    if (!onPath(kQemu)) {
        return std::string(kQemu) + " is not installed (scripts/install-deps all installs it)";
    }
    if (newestKernel().empty()) {
        return "no readable kernel in /boot (scripts/install-deps all installs Debian's "
               "linux-image-cloud-amd64)";
    }
    // The initramfs has no loader for a dynamic BusyBox, and without a working BusyBox the init
    // script could not run at all.
    if (::access(kBusyBox, R_OK) != 0 || !isStatic(kBusyBox)) {
        return "no static BusyBox at /bin/busybox (scripts/install-deps all installs "
               "busybox-static)";
    }
    return "";
}

LinuxConsoleSession::LinuxConsoleSession(const std::string& program,
                                         const std::vector<std::string>& kernelArguments) {
    // These checks and the packing come before the fork, so a failure here leaves no process to
    // clean up.
    if (const std::string why = unavailable(); !why.empty()) {
        throw std::runtime_error(why);
    }
    if (!isX86_64(program)) {
        throw std::runtime_error(program + " is not an x86-64 program");
    }
    writeBytes(dir_ / "initramfs", initramfs(program));
    // consoleblank=0 keeps the console from blanking while a test waits. The caller's arguments
    // are added after these, separated by spaces.
    std::string arguments = "quiet loglevel=1 no-scroll consoleblank=0";
    for (const std::string& a : kernelArguments) {
        arguments += " " + a;
    }
    const std::string socket = (dir_ / "qmp").string();
    // The tcg accelerator emulates the processor, so no KVM is needed. With server=on,wait=off
    // QEMU creates the socket itself and boots without waiting for a client, which is why
    // connect() has to keep trying.
    const std::vector<std::string> argv{kQemu,
                                        "-accel",
                                        "tcg",
                                        "-m",
                                        "256",
                                        "-nodefaults",
                                        "-vga",
                                        "std",
                                        "-display",
                                        "none",
                                        "-no-reboot",
                                        "-kernel",
                                        newestKernel(),
                                        "-initrd",
                                        (dir_ / "initramfs").string(),
                                        "-append",
                                        arguments,
                                        "-qmp",
                                        "unix:" + socket + ",server=on,wait=off"};
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that dies, by a crash or a timeout, takes its machine with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        execInChild(argv, {});
    }
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + std::string(kQemu));
    }
    // The destructor does not run for an object whose constructor throws, so the machine and the
    // socket must be given up here before the exception goes on.
    try {
        connect();
    } catch (...) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (qmp_ >= 0) {
            ::close(qmp_);
            qmp_ = -1;
        }
        throw;
    }
}

void LinuxConsoleSession::connect() {
    const std::string socket = (dir_ / "qmp").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte less than the array is copied, so the path keeps its
    // closing NUL.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    // Each try takes a new socket, since QEMU may not have created its end yet. The lambda also
    // returns true when QEMU has exited, then with qmp_ at -1, so the test below has to look at
    // both.
    const bool connected = pollUntil(
        [&] {
            qmp_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(qmp_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                return true;
            }
            ::close(qmp_);
            qmp_ = -1;
            return ::waitpid(pid_, nullptr, WNOHANG) == pid_;  // gone: stop waiting
        },
        kBootLimit);
    if (!connected || qmp_ < 0) {
        throw std::runtime_error(std::string(kQemu) + " gave no monitor");
    }
    // QMP speaks first, and takes no other command until qmp_capabilities has been executed; this
    // order must stay.
    readLine();  // the greeting
    execute(R"({"execute": "qmp_capabilities"})");
    // The firmware writes only the top rows, and its lines stay until the program clears the
    // screen; what VGA memory holds before the firmware starts is anything. The program has
    // drawn once the bottom row, its status row, holds text and the firmware's lines are gone.
    const auto drawn = [&] {
        const PaneCapture pane = capture();
        const auto& bottom = pane.cells.back();
        const bool text = std::any_of(bottom.begin(), bottom.end(), [](const ModelCell& c) {
            return (c.glyph >= U'A' && c.glyph <= U'Z') || (c.glyph >= U'a' && c.glyph <= U'z');
        });
        return text && !pane.contains("SeaBIOS") && !pane.contains("Booting from ROM");
    };
    // This wait has its own limit after the one for the socket, so a start may take about twice
    // kBootLimit before it fails.
    if (!pollUntil(drawn, kBootLimit)) {
        throw std::runtime_error("the program never drew on the console");
    }
}

// Asks QEMU to quit, then gives it five seconds before killing it. The waitpid calls also reap the
// child, so no zombie is left behind.
LinuxConsoleSession::~LinuxConsoleSession() {
    if (qmp_ >= 0) {
        try {
            // execute() throws when the monitor is gone, and an exception must not leave a
            // destructor.
            execute(R"({"execute": "quit"})");
        } catch (const std::exception&) {
            // QEMU may have gone already; it is waited for below all the same.
        }
        ::close(qmp_);
    }
    if (pid_ > 0) {
        const bool ended = pollUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; },
                                     std::chrono::milliseconds(5000));
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
}

// Returns one line without its newline. A read may bring part of a line or several, so what
// follows the newline stays in pending_ for the next call.
std::string LinuxConsoleSession::readLine() {
    while (true) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        char buffer[65536];
        const ssize_t n = ::read(qmp_, buffer, sizeof buffer);
        // Zero is the end of the stream and a negative number an error; both end the wait, which
        // would otherwise go on for ever.
        if (n <= 0) {
            throw std::runtime_error("QEMU's monitor closed");
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string LinuxConsoleSession::execute(const std::string& json) {
    const std::string line = json + "\n";
    // The newline ends the command. A write that takes only part of the line is treated as a
    // failure, not continued.
    if (::write(qmp_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("cannot write to QEMU's monitor");
    }
    while (true) {
        // QEMU may send events between a command and its answer, so lines are read until one is
        // not an event.
        const std::string answer = readLine();
        if (answer.find("\"event\"") != std::string::npos) {
            continue;  // told of something meanwhile
        }
        if (answer.find("\"error\"") != std::string::npos) {
            throw std::runtime_error("QEMU refused " + json + ": " + answer);
        }
        // The marker is 11 characters long and ends with the value's opening quote, so at + 10 is
        // that quote, where jsonString() starts. An answer such as {"return": {}} has no string
        // and gives an empty result.
        const std::size_t at = answer.find("\"return\": \"");
        return at == std::string::npos ? "" : jsonString(answer, at + 10);
    }
}

// The command goes into the JSON string as it stands, without escaping, so it must hold no quote
// or backslash.
std::string LinuxConsoleSession::monitor(const std::string& command) {
    return execute(R"({"execute": "human-monitor-command", "arguments": {"command-line": ")" +
                   command + "\"}}");
}

void LinuxConsoleSession::sendKey(const std::string& qemuName) {
    monitor("sendkey " + qemuName);
}

// Each name is a monitor command of its own, sent in order. A name that fits no branch throws
// after the keys before it have been sent.
void LinuxConsoleSession::sendKeys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                        [&](const auto& row) { return row.first == name; });
        if (named != std::end(kNamedKeys)) {
            sendKey(std::string(named->second));
        } else if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
            // "F12" becomes "f12". A lone "F" is too short for this branch and is typed as a
            // letter below, as "shift-f".
            sendKey("f" + name.substr(1));
        } else if (name.size() == 3 && name.starts_with("C-")) {
            // "C-c" becomes "ctrl-c"; the third character goes through keyTyping(), so it may be
            // any that a US key types.
            sendKey("ctrl-" + keyTyping(name[2]));
        } else if (name.size() == 1) {
            sendKey(keyTyping(name[0]));
        } else {
            throw std::runtime_error("no console key is called " + name);
        }
    }
}

// Presses one key per byte. keyTyping() throws at the first byte it has no key for, such as a
// newline or part of a UTF-8 sequence, when those before it are already sent.
void LinuxConsoleSession::sendText(std::string_view text) {
    for (const char c : text) {
        sendKey(keyTyping(c));
    }
}

PaneCapture LinuxConsoleSession::capture() {
    // The command reads "xp /2000hx 753664": 2000 two-byte words in hexadecimal from physical
    // address 0xB8000.
    const std::string shown =
        monitor("xp /" + std::to_string(kCells) + "hx " + std::to_string(kVgaText));
    std::vector<unsigned> words;
    // Each line of the answer is an address, a colon and a space, then words such as 0x0741.
    // Searching for "0x" after the colon keeps the address out of the words; a last line without a
    // newline is taken to its end.
    for (std::size_t at = shown.find(": "); at != std::string::npos;
         at = shown.find(": ", at + 1)) {
        const std::size_t end = shown.find('\n', at);
        const std::string line =
            shown.substr(at + 2, end == std::string::npos ? end : end - at - 2);
        for (std::size_t w = line.find("0x"); w != std::string::npos; w = line.find("0x", w + 2)) {
            words.push_back(static_cast<unsigned>(std::stoul(line.substr(w + 2, 4), nullptr, 16)));
        }
    }
    // A cell's place follows from its word's position alone, so one word too few or too many would
    // shift the cells after it.
    if (words.size() != kCells) {
        throw std::runtime_error("xp gave " + std::to_string(words.size()) + " cells: " + shown);
    }
    PaneCapture pane;
    pane.rows = kScreenRows;
    pane.columns = kScreenColumns;
    pane.cursorRow = -1;
    pane.cursorColumn = -1;
    pane.cells.assign(kScreenRows, std::vector<ModelCell>(kScreenColumns));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const unsigned word = words[static_cast<std::size_t>(row) * kScreenColumns +
                                        static_cast<std::size_t>(column)];
            // The low byte is the character and the high byte its attribute: 0x1F41 is 0x41, 'A',
            // with attribute 0x1F.
            const auto character = static_cast<std::uint8_t>(word & 0xFF);
            const auto attribute = static_cast<std::uint8_t>(word >> 8);
            ModelCell& cell = pane.cells[row][column];
            // Character 0 looks blank on the screen, so it is read as a space and compares equal
            // to one.
            cell.glyph = character == 0x00 ? U' ' : cp437::codePoint(character);
            // VGA counts blue as 1 and red as 4, ANSI the other way round, so the numbers are
            // converted before they are compared.
            cell.foreground = ansiColour(foregroundOf(attribute));
            cell.background = ansiColour(backgroundOf(attribute));
            cell.blink = blinks(attribute);
        }
    }
    return pane;
}

// Takes a whole new capture at each poll and replaces the report. An empty result means the
// screens matched; at the time limit the caller gets the differences of the last capture.
std::string LinuxConsoleSession::waitForScreen(const TextScreen& screen, Rendering rendering,
                                               int hiddenRows, std::chrono::milliseconds limit) {
    std::string report;
    pollUntil(
        [&] {
            const PaneCapture pane = capture();
            report = cellDifferences(
                [&](int row, int column) -> const ModelCell& { return pane.cells[row][column]; },
                screen, hiddenRows, rendering.depth, rendering.glyphs);
            return report.empty();
        },
        limit);
    return report;
}

}  // namespace selfdoc::testing
