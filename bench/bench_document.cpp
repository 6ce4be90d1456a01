#include "bench_document.h"

#include <cstdint>

#include "platform/cp437.h"

namespace selfdoc::bench {
namespace {

constexpr int kLines = 757;
constexpr const char* kWords[] = {
    "document", "viewer", "screen", "line",  "page",   "search",   "marker", "column",
    "printer",  "window", "status", "title", "scroll", "keyboard", "text",   "colour",
};

// A small linear congruential generator: the same document on every machine.
struct Random {
    std::uint32_t state = 12345;
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    }
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

}  // namespace

std::string benchDocumentUtf8() {
    Random random;
    std::string text;
    for (int line = 0; line < kLines; ++line) {
        const int kind = line % 40;
        if (kind == 0) {
            text += "╔" + repeat("═", 78) + "╗\n";
        } else if (kind == 1) {
            std::string heading = " Section " + std::to_string(line / 40 + 1) + " ";
            text += "║" + heading + std::string(78 - heading.size(), ' ') + "║\n";
        } else if (kind == 2) {
            text += "╚" + repeat("═", 78) + "╝\n";
        } else if (kind == 3 || kind == 20) {
            text += "\n";
        } else {
            // Prose: mostly full lines, 80 characters at most.
            const int width = kind % 7 == 0 ? 80 : 60 + static_cast<int>(random.next() % 20);
            std::string row;
            while (true) {
                const std::string word = kWords[random.next() % 16];
                if (row.size() + word.size() + 1 > static_cast<std::size_t>(width)) {
                    break;
                }
                row += row.empty() ? word : " " + word;
            }
            row.resize(static_cast<std::size_t>(width), '.');
            text += row + "\n";
        }
    }
    return text;
}

std::vector<std::uint8_t> storedForm(const std::string& utf8) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = b;
        int length = 1;
        if (b >= 0xE0) {
            cp = ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            length = 3;
        } else if (b >= 0xC0) {
            cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            length = 2;
        }
        i += static_cast<std::size_t>(length);
        if (cp == '\n') {
            out.push_back(0x0D);
            out.push_back(0x0A);
        } else {
            out.push_back(cp437::byteFor(cp).value_or('?'));
        }
    }
    return out;
}

}  // namespace selfdoc::bench
