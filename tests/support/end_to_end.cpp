/*
 * Packs documents, runs them in a terminal session and holds the screens against those a headless
 * viewer run gives for the same keys. A test packs or picks a ShownDocument, whose stored text and
 * title feed runHeadless(); startInPane() opens its program in the host that the environment and
 * the document's target call for; compareEachKey() then sends the strokes one by one. A KeyStroke
 * carries both the key for the session and the event for the headless run, which keeps the two in
 * step.
 */
#include "support/end_to_end.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "pack/text_conversion.h"
#include "pack/title_text.h"
#include "support/linux_console_session.h"
#include "support/process.h"
#include "support/xterm_session.h"
#include "support/xtermjs_session.h"

namespace selfdoc::testing {
namespace {

std::vector<std::uint8_t> stored(const std::vector<std::uint8_t>& raw, Encoding encoding) {
    auto text = convertText(raw, {encoding, false});
    if (auto* error = std::get_if<PackError>(&text)) {
        throw std::runtime_error("the document does not convert: " + error->message);
    }
    return std::get<std::vector<std::uint8_t>>(text);
}

std::vector<std::uint8_t> titleBytesOf(const std::string& title, Encoding encoding) {
    auto text = makeTitleText(title, {encoding, false});
    if (auto* error = std::get_if<PackError>(&text)) {
        throw std::runtime_error("the title does not convert: " + error->message);
    }
    const TitleText& bytes = std::get<TitleText>(text);
    return {bytes.begin(), bytes.end()};
}

std::string commandLine(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& word : command) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// Packs `source` for the end-to-end target into `program`; throws when the packer refuses.
ShownDocument packed(const std::filesystem::path& source, const std::string& program,
                     const std::vector<std::string>& options, std::vector<std::uint8_t> text,
                     std::vector<std::uint8_t> title) {
    std::vector<std::string> argv{SELFDOC_PACK_PATH};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!endToEndTarget().name.empty()) {
        argv.insert(argv.end(), {"--target", endToEndTarget().name});
    }
    argv.insert(argv.end(), {"-o", program, source.string()});
    const ProcessResult result = runProcess(argv);
    if (result.status != 0) {
        throw std::runtime_error("selfdoc-pack ended with status " + std::to_string(result.status));
    }
    // The runner's words come first and the program last; startInDosBox() and the console branch
    // of startInPane() take the program back with command.back(), so nothing may follow it.
    std::vector<std::string> command = endToEndTarget().runner;
    command.push_back(program);
    return {commandLine(command), std::move(text), std::move(title), command};
}

}  // namespace

const EndToEndTarget& endToEndTarget() {
    // Runs once, at the first call; a later change of the variable has no effect. An empty name in
    // the result stands for the default target, for which packed() passes no --target.
    static const EndToEndTarget target = [] {
        const char* name = std::getenv("SELFDOC_E2E_TARGET");
        EndToEndTarget chosen;
        if (name == nullptr || *name == '\0') {
            return chosen;
        }
        chosen.name = name;
        // "linux-aarch64" gives "aarch64". A name without '-' gives npos + 1 = 0 and so the whole
        // name.
        const std::string arch = chosen.name.substr(chosen.name.find('-') + 1);
#if defined(__aarch64__)
        const std::string host = "aarch64";
#else
        const std::string host = "x86_64";
#endif
        if (arch != host) {
            chosen.runner = {"qemu-" + arch + "-static"};
        }
        return chosen;
    }();
    return target;
}

ShownDocument packTestDocument(const TempDir& dir, const std::vector<std::string>& lines,
                               const std::string& title, const ProgramTarget& target) {
    std::string file;
    for (const std::string& line : lines) {
        file += line + "\n";
    }
    const auto source = dir / "document.txt";
    writeText(source, file);
    if (!target.wine && !target.dos) {
        return packed(source, (dir / "document").string(), {"--title", title},
                      stored(bytesOf(file), Encoding::Utf8), titleBytesOf(title, Encoding::Utf8));
    }
    const std::string program = (dir / (target.dos ? kDosProgram : "document.exe")).string();
    // Not through packed(), which takes its target from the environment; here the argument
    // decides.
    const ProcessResult result = runProcess({SELFDOC_PACK_PATH, "--target", target.name, "--title",
                                             title, "-o", program, source.string()});
    if (result.status != 0) {
        throw std::runtime_error("selfdoc-pack ended with status " + std::to_string(result.status));
    }
    const std::vector<std::string> command = pipedCommand(target, program);
    return {commandLine(command), stored(bytesOf(file), Encoding::Utf8),
            titleBytesOf(title, Encoding::Utf8), command, target};
}

ShownDocument builtInGuide() {
    const Encoding encoding = encodingNamed(SELFDOC_GUIDE_ENCODING).value();
    auto text = stored(readBytes(SELFDOC_GUIDE_DOCUMENT), encoding);
    auto title = titleBytesOf(SELFDOC_GUIDE_TITLE, encoding);
    if (endToEndTarget().name.empty()) {
        return {SELFDOC_VIEWER_PATH, std::move(text), std::move(title), {SELFDOC_VIEWER_PATH}};
    }
    static const TempDir dir;  // for the whole run: the guide is packed once
    // Packed at the first successful call only. `dir` is static as well, so the program file
    // outlives this call and later callers can still start it.
    static const ShownDocument guide =
        packed(SELFDOC_GUIDE_DOCUMENT, (dir / "selfdoc").string(),
               {"--title", SELFDOC_GUIDE_TITLE, "--encoding", SELFDOC_GUIDE_ENCODING}, text, title);
    return guide;
}

std::unique_ptr<ViewerRun> runHeadless(const ShownDocument& document,
                                       const std::vector<KeyEvent>& keys) {
    auto run = std::make_unique<ViewerRun>(document.storedText, keys);
    // In place: the viewer holds the bytes' address.
    std::copy(document.titleBytes.begin(), document.titleBytes.end(), run->titleBytes().begin());
    // The run goes through all the keys at once, so the title has to be copied in before it.
    run->run();
    return run;
}

std::vector<KeyStroke> typing(const std::string& text) {
    std::vector<KeyStroke> strokes;
    for (const char c : text) {
        strokes.push_back({std::string(1, c), typed(c), true});
    }
    return strokes;
}

std::vector<KeyStroke> operator+(std::vector<KeyStroke> a, const std::vector<KeyStroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void send(ProgramSession& session, const KeyStroke& stroke) {
    if (stroke.literal) {
        session.sendText(stroke.sent);
    } else {
        session.sendKeys({stroke.sent});
    }
}

// Keeps order and length, so that stroke i leads to screen i + 1 in compareEachKey().
std::vector<KeyEvent> keysOf(const std::vector<KeyStroke>& strokes) {
    std::vector<KeyEvent> keys;
    for (const KeyStroke& stroke : strokes) {
        keys.push_back(stroke.key);
    }
    return keys;
}

std::string_view e2eHost() {
    const char* host = std::getenv("SELFDOC_E2E_HOST");
    // Unset and empty read alike. The view points into the environment, so it is good only while
    // the variable is left unchanged.
    return host == nullptr ? std::string_view{} : std::string_view(host);
}

bool insideGnuScreen() {
    return e2eHost() == "screen";
}

// Strokes before `from` must have been sent already: they are only named in the report. With
// `from` 2 and `to` 4, strokes 2 and 3 are sent and compared with screens 3 and 4; the first frame
// is compared only when `from` is 0. It stops at the first difference, since later screens build
// on that one. The result is empty when the compared screens match.
std::string compareEachKey(ProgramSession& session, const ViewerRun& headless,
                           const std::vector<KeyStroke>& strokes, Rendering rendering,
                           int hiddenRows, std::size_t from, std::size_t to) {
    // These two hosts are compared in 16 colours, whatever colour depth the caller asked for;
    // monochrome has no colours to reduce and stays.
    if ((insideGnuScreen() || e2eHost() == "console") &&
        rendering.depth != ColourDepth::Monochrome) {
        rendering.depth = ColourDepth::Sixteen;
    }
    // A `to` past the end means up to the last stroke.
    to = std::min(to, strokes.size());
    // Before each key read there is one screen, and every stroke is one key read.
    if (headless.screenCount() < to + 1) {
        return "the headless viewer read only " + std::to_string(headless.screenCount()) +
               " keys\n";
    }
    std::string report;
    if (from == 0) {
        report = session.waitForScreen(headless.screenBefore(0), rendering, hiddenRows);
        if (!report.empty()) {
            return "first frame:\n" + report;
        }
    }
    std::string keys;
    for (std::size_t i = 0; i < to; ++i) {
        keys += (keys.empty() ? "" : " ") + strokes[i].sent;
        if (i < from) {
            continue;
        }
        send(session, strokes[i]);
        report = session.waitForScreen(headless.screenBefore(i + 1), rendering, hiddenRows);
        if (!report.empty()) {
            return "after " + keys + ":\n" + report;
        }
    }
    return "";
}

std::unique_ptr<DosBoxSession> startInDosBox(const ShownDocument& document,
                                             const std::vector<std::string>& commands,
                                             const std::vector<DosFile>& files) {
    // The program goes in under kDosProgram whatever its path on the host, so the commands can
    // name it without knowing that path.
    std::vector<DosFile> all{{kDosProgram, document.command.back()}};
    all.insert(all.end(), files.begin(), files.end());
    return std::make_unique<DosBoxSession>(all, commands);
}

// The order of the checks decides: a DOS document goes to DOSBox whatever the host variable says,
// and a wine document passes by the console, xterm and xterm.js to the tmux pane, where it may
// still run inside GNU screen. DOSBox and the console have a fixed 80 x 25 screen and throw for
// another size.
std::unique_ptr<ProgramSession> startInPane(const ShownDocument& document, int columns, int rows) {
    if (document.target.dos) {
        if (columns != kScreenColumns || rows != kScreenRows) {
            throw std::runtime_error("the DOS screen is 80 x 25, not " + std::to_string(columns) +
                                     " x " + std::to_string(rows));
        }
        return startInDosBox(document);
    }
    if (e2eHost() == "console" && !document.target.wine) {
        if (columns != kScreenColumns || rows != kScreenRows) {
            throw std::runtime_error("the console's VGA screen is 80 x 25, not " +
                                     std::to_string(columns) + " x " + std::to_string(rows));
        }
        return std::make_unique<LinuxConsoleSession>(document.command.back());
    }
    if (e2eHost() == "xterm" && !document.target.wine) {
        if (const std::string why = xtermUnavailable(); !why.empty()) {
            throw std::runtime_error(why);
        }
        return std::make_unique<XtermSession>(document.program, columns, rows,
                                              paneEnvironment(document.target));
    }
    if (e2eHost() == "xtermjs" && !document.target.wine) {
        if (const std::string why = xtermJsUnavailable(); !why.empty()) {
            throw std::runtime_error(why);
        }
        return std::make_unique<XtermJsSession>(document.program, columns, rows,
                                                paneEnvironment(document.target));
    }
    std::string command = document.program;
    if (insideGnuScreen()) {
        // No system or user screenrc: screen's own defaults, but for the greeting that waits
        // for a key, and for detaching when its terminal goes, which would leave the session
        // and its program running after the test. Inside it the pane's TMUX would name tmux,
        // which is not who draws.
        static const TempDir dir;
        // `dir` must be declared before `rc`, whose initialiser writes into it. Both last for the
        // whole run, so panes started later use the same file.
        static const std::string rc = [] {
            writeText(dir / "screenrc", "startup_message off\nautodetach off\n");
            return (dir / "screenrc").string();
        }();
        command = "SYSSCREENRC=/dev/null screen -U -c " + rc + " env TMUX= " + command;
    }
    auto session =
        std::make_unique<TmuxSession>(command, columns, rows, paneEnvironment(document.target));
    // Set before the session is handed out, so that the first key a test sends already uses the
    // bytes for its target.
    for (const auto& [name, bytes] : keyBytesFor(document.target)) {
        session->sendKeyAs(name, bytes);
    }
    return session;
}

std::vector<std::string> plainLines(const std::vector<std::string>& command) {
    const std::string plain = runProcess(command).output;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < plain.size();) {
        const std::size_t end = plain.find('\n', start);
        // "a\n\nb" gives "a", "" and "b", and a final newline adds no empty line. On a last line
        // without a newline `end` is npos, and substr cuts the huge count at the end of the text.
        lines.push_back(plain.substr(start, end - start));
        start = end == std::string::npos ? plain.size() : end + 1;
    }
    return lines;
}

std::string firstColumns(const std::string& line) {
    std::size_t at = 0;
    for (int glyphs = 0; at < line.size() && glyphs < kScreenColumns; ++glyphs) {
        do {
            // Steps over the first byte, then over UTF-8 continuation bytes (10xxxxxx): for C3 A9
            // `at` moves by 2 and one column is counted. Each character counts as one column wide.
            ++at;
        } while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    }
    std::string shown = line.substr(0, at);
    // For a line of blanks find_last_not_of gives npos, npos + 1 is 0, and the whole line is
    // erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

}  // namespace selfdoc::testing
