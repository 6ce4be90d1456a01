/*
 * Builds the texts the benchmarks show and converts them, with their titles, to the packer's
 * stored form. Two texts draw words and widths from a generator that restarts from the same state
 * on each call, so repeated calls give identical bytes; a third is almost all line feeds, and the
 * last is read from disk. The text functions return plain strings, which storedForm then converts.
 */
#include "bench_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>

#include "pack/text_conversion.h"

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
    // Relies on unsigned arithmetic wrapping modulo 2^32. Returns bits 16 to 30, so 0 to 32767,
    // because the low bits of such a state repeat after short periods.
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    }
};

// Takes a string, not a char: "═" is three bytes in UTF-8, so 78 of them make 234 bytes.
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
            // The loop never lets the row outgrow width, so this only pads; the word that did not
            // fit is dropped.
            row.resize(static_cast<std::size_t>(width), '.');
            text += row + "\n";
        }
    }
    return text;
}

std::string wideDocumentUtf8() {
    constexpr int kWideLines = 420;  // as many as the 64 KB a document may hold allow
    Random random;
    std::string text;
    for (int line = 0; line < kWideLines; ++line) {
        const int width = 40 + static_cast<int>(random.next() % 161);
        std::string row;
        while (row.size() < static_cast<std::size_t>(width)) {
            row += row.empty() ? "" : " ";
            row += kWords[random.next() % 16];
        }
        // The loop ends at or past width, so this only cuts, possibly inside a word.
        row.resize(static_cast<std::size_t>(width));
        text += row + "\n";
    }
    return text;
}

std::string sparseDocumentUtf8() {
    constexpr int kSparseLines = 32000;
    std::string text;
    for (int line = 0; line < kSparseLines; ++line) {
        if (line % 1000 == 999) {
            text += std::to_string(line + 1);
        }
        text += "\n";
    }
    return text;
}

std::string proseDocumentUtf8() {
    std::string text;
    for (const char* name : {"GPL-3", "GPL-2", "LGPL-2.1"}) {
        // A file that cannot be opened yields no lines, and the loop goes on to the next name.
        std::ifstream in(std::string("/usr/share/common-licenses/") + name);
        for (std::string line; std::getline(in, line);) {
            std::erase(line, '\f');
            // The 1 counts the line feed. The first line that would pass the limit ends the whole
            // text, even if a later one would fit.
            if (text.size() + line.size() + 1 > 60000) {
                return text;
            }
            text += line + "\n";
        }
    }
    return text;
}

std::vector<std::uint8_t> storedForm(const std::string& utf8) {
    const auto stored =
        convertText(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()), {});
    // A refusal must be caught here: std::get below would throw on a result that holds the error.
    if (const auto* error = std::get_if<PackError>(&stored)) {
        std::fprintf(stderr, "bench document refused: %s\n", error->message.c_str());
        std::abort();
    }
    return std::get<std::vector<std::uint8_t>>(stored);
}

TitleText titleText(const std::string& title) {
    const auto text = makeTitleText(title, {});
    if (const auto* error = std::get_if<PackError>(&text)) {
        std::fprintf(stderr, "bench title refused: %s\n", error->message.c_str());
        std::abort();
    }
    return std::get<TitleText>(text);
}

}  // namespace selfdoc::bench
