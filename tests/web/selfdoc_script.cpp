// selfdoc-script: runs the viewer of a packed program headless on scripted keys and prints
// the screen before every key read, and once more after the viewer ended, as JSON lines:
//
//   selfdoc-script PROGRAM [CC:SS ...]
//
// Each key is a character code and a scan code in hex. Every line is one screen:
//   {"chars":[25 rows of 80 bytes in hex],"attrs":[...],"text":[25 rows as UTF-8],
//    "cursor":[row,column],"keysRead":N,"ended":false}
// The browser page's debug hook answers the same fields, so the two compare directly.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "pc/cp437.h"
#include "pc/scripted_console.h"
#include "program_region.h"
#include "viewer/command_loop.h"

namespace {

using namespace selfdoc;

// Files that accept every name but the empty one, and keep nothing.
class AcceptingFiles : public FileServices {
  public:
    Opened createFile(const std::uint8_t* name) override {
        return name[0] == 0 ? Opened(FileError::NotFound) : Opened(1);
    }
    Opened openFile(const std::uint8_t* name) override { return createFile(name); }
    FileError write(Handle, const std::uint8_t*, std::uint16_t) override { return FileError::None; }
    FileError close(Handle) override { return FileError::None; }
};

std::string jsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void printScreen(const TextScreen& screen, std::size_t keysRead, bool ended) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string chars, attrs, text;
    for (int row = 0; row < kScreenRows; ++row) {
        std::string c, a, t;
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            c += kHex[cell.character >> 4];
            c += kHex[cell.character & 15];
            a += kHex[cell.attribute >> 4];
            a += kHex[cell.attribute & 15];
            t += cp437::utf8Glyph(cell.character);
        }
        const char* comma = row == 0 ? "" : ",";
        chars += comma + jsonString(c);
        attrs += comma + jsonString(a);
        text += comma + jsonString(t);
    }
    std::printf(
        "{\"chars\":[%s],\"attrs\":[%s],\"text\":[%s],\"cursor\":[%d,%d],"
        "\"keysRead\":%zu,\"ended\":%s}\n",
        chars.c_str(), attrs.c_str(), text.c_str(), screen.cursor().row, screen.cursor().column,
        keysRead, ended ? "true" : "false");
}

KeyEvent parseKey(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw std::runtime_error("a key is CC:SS in hex, not " + text);
    }
    const auto byte = [&](const std::string& part) {
        std::size_t used = 0;
        const unsigned long v = std::stoul(part, &used, 16);
        if (used != part.size() || v > 0xFF) {
            throw std::runtime_error("a key is CC:SS in hex, not " + text);
        }
        return static_cast<std::uint8_t>(v);
    };
    return {byte(text.substr(0, colon)), byte(text.substr(colon + 1))};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) {
            std::fputs("usage: selfdoc-script PROGRAM [CC:SS ...]\n", stderr);
            return 2;
        }
        const testing::StoredDocument stored = testing::readStoredDocument(argv[1]);
        std::vector<KeyEvent> keys;
        for (int i = 2; i < argc; ++i) {
            keys.push_back(parseKey(argv[i]));
        }
        const DocumentImage image(stored.image);
        ScriptedConsole console(keys);
        console.onKeyWait([](const TextScreen& screen, std::size_t keysRead) {
            printScreen(screen, keysRead, false);
        });
        AcceptingFiles files;
        Viewer viewer(image, stored.title.data(), console, files);
        runViewer(viewer);
        printScreen(console.screen(), console.keysRead(), true);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "selfdoc-script: %s\n", e.what());
        return 1;
    }
}
