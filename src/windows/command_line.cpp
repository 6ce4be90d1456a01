/*
 * Splits a UTF-16 command line in one pass from left to right. Each argument is gathered without
 * its quoting and, once it ends, appended as NUL-terminated UTF-8 to one shared buffer; the
 * pointers to the arguments are made last.
 */
#include "windows/command_line.h"

#include <cstddef>

#include "base/utf8_encoder.h"

namespace selfdoc {
namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Appends the UTF-8 of the UTF-16 `units` to `out`.
void appendUtf8(std::vector<char>& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        char bytes[kMaxUtf8Length];
        out.insert(out.end(), bytes, bytes + encodeUtf8(cp, bytes));
    }
}

}  // namespace

CommandLineArguments::CommandLineArguments(std::u16string_view line) {
    // Offsets rather than pointers, because text_ may move whenever it grows.
    std::vector<std::size_t> starts;
    std::u16string_view::size_type at = 0;
    std::u16string arg;
    auto finish = [&] {
        starts.push_back(text_.size());
        appendUtf8(text_, arg);
        text_.push_back('\0');
        arg.clear();
    };
    for (bool quoted = false; at < line.size() && (quoted || !isBlank(line[at])); ++at) {
        if (line[at] == u'"') {
            quoted = !quoted;
        } else {
            arg += line[at];
        }
    }
    // An empty line gives no arguments at all, but one that starts with a blank gives an empty
    // program name.
    if (!line.empty()) {
        finish();
    }
    while (true) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            break;
        }
        bool quoted = false;
        while (at < line.size() && (quoted || !isBlank(line[at]))) {
            if (line[at] == u'\\') {
                std::size_t backslashes = 0;
                while (at < line.size() && line[at] == u'\\') {
                    ++backslashes;
                    ++at;
                }
                const bool beforeQuote = at < line.size() && line[at] == u'"';
                // Three backslashes and a quote add one backslash and, the count being odd, a
                // literal quote. After an even count the quote stays unread, and the next turn of
                // the loop treats it as opening or closing.
                arg.append(beforeQuote ? backslashes / 2 : backslashes, u'\\');
                if (beforeQuote && backslashes % 2 == 1) {
                    arg += u'"';
                    ++at;
                }
            } else if (line[at] == u'"') {
                if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                    arg += u'"';
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else {
                arg += line[at++];
            }
        }
        // Runs even when `arg` is empty, so `""` counts as an argument; an unclosed quote runs to
        // the end of the line.
        finish();
    }
    for (const std::size_t start : starts) {
        values_.push_back(text_.data() + start);
    }
}

}  // namespace selfdoc
