#include "support/end_to_end.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "pack/text_conversion.h"
#include "pack/title_text.h"
#include "support/process.h"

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

}  // namespace

ShownDocument packTestDocument(const TempDir& dir, const std::vector<std::string>& lines,
                               const std::string& title, const ProgramTarget& target) {
    std::string file;
    for (const std::string& line : lines) {
        file += line + "\n";
    }
    const auto source = dir / "document.txt";
    writeText(source, file);
    ShownDocument document{(dir / (target.wine ? "document.exe" : "document")).string(),
                           stored(bytesOf(file), Encoding::utf8),
                           titleBytesOf(title, Encoding::utf8), target};
    const ProcessResult packed = runProcess({SELFDOC_PACK_PATH, "--target", target.name, "--title",
                                             title, "-o", document.program, source.string()});
    if (packed.status != 0) {
        throw std::runtime_error("selfdoc-pack ended with status " + std::to_string(packed.status));
    }
    return document;
}

ShownDocument builtInGuide() {
    const Encoding encoding = encodingNamed(SELFDOC_GUIDE_ENCODING).value();
    return {SELFDOC_VIEWER_PATH, stored(readBytes(SELFDOC_GUIDE_DOCUMENT), encoding),
            titleBytesOf(SELFDOC_GUIDE_TITLE, encoding)};
}

std::unique_ptr<ViewerRun> runHeadless(const ShownDocument& document,
                                       const std::vector<KeyEvent>& keys) {
    auto run = std::make_unique<ViewerRun>(document.storedText, keys);
    // In place: the viewer holds the bytes' address.
    std::copy(document.titleBytes.begin(), document.titleBytes.end(), run->titleBytes().begin());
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

void send(TmuxSession& tmux, const KeyStroke& stroke) {
    if (stroke.literal) {
        tmux.sendText(stroke.sent);
    } else {
        tmux.sendKeys({stroke.sent});
    }
}

std::vector<KeyEvent> keysOf(const std::vector<KeyStroke>& strokes) {
    std::vector<KeyEvent> keys;
    for (const KeyStroke& stroke : strokes) {
        keys.push_back(stroke.key);
    }
    return keys;
}

std::string compareEachKey(TmuxSession& tmux, const ViewerRun& headless,
                           const std::vector<KeyStroke>& strokes, Rendering rendering,
                           int hiddenRows, std::size_t from, std::size_t to) {
    to = std::min(to, strokes.size());
    // Before each key read there is one screen, and every stroke is one key read.
    if (headless.screenCount() < to + 1) {
        return "the headless viewer read only " + std::to_string(headless.screenCount()) +
               " keys\n";
    }
    std::string report;
    if (from == 0) {
        report = tmux.waitForScreen(headless.screenBefore(0), rendering, hiddenRows);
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
        send(tmux, strokes[i]);
        report = tmux.waitForScreen(headless.screenBefore(i + 1), rendering, hiddenRows);
        if (!report.empty()) {
            return "after " + keys + ":\n" + report;
        }
    }
    return "";
}

std::unique_ptr<TmuxSession> startInPane(const ShownDocument& document, int columns, int rows) {
    auto session = std::make_unique<TmuxSession>(paneCommand(document.target, document.program),
                                                 columns, rows, paneEnvironment(document.target));
    for (const auto& [name, bytes] : keyBytesFor(document.target)) {
        session->sendKeyAs(name, bytes);
    }
    return session;
}

std::vector<std::string> plainLines(const std::string& program) {
    return plainLines(ShownDocument{program, {}, {}, nativeTarget()});
}

std::vector<std::string> plainLines(const ShownDocument& document) {
    const std::string plain = runProcess(pipedCommand(document.target, document.program),
                                         pipedEnvironment(document.target))
                                  .output;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < plain.size();) {
        const std::size_t end = plain.find('\n', start);
        lines.push_back(plain.substr(start, end - start));
        start = end == std::string::npos ? plain.size() : end + 1;
    }
    return lines;
}

std::string firstColumns(const std::string& line) {
    std::size_t at = 0;
    for (int glyphs = 0; at < line.size() && glyphs < kScreenColumns; ++glyphs) {
        do {
            ++at;
        } while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    }
    std::string shown = line.substr(0, at);
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

}  // namespace selfdoc::testing
