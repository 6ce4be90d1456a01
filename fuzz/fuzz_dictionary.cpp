// Prints the libFuzzer dictionary of a fuzz target, made from the project's own tables so
// that it follows them: for image_builder_fuzzer the UTF-8 form of every code page 437
// glyph, for key_decoder_fuzzer the bytes of every key sequence terminals send and a paste's
// two markers, for viewer_fuzzer every key event those sequences make as its (character,
// scan) pair, the answers a prompt takes and the markup escapes, for file_names_fuzzer the
// device names. Other targets have none (nothing is printed).
//
//   fuzz_dictionary TARGET > TARGET.dict
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "base/utf8_encoder.h"
#include "terminal/key_sequences.h"

namespace {

void printEntry(std::string_view bytes) {
    std::string line = "\"";
    for (char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        line += hex;
    }
    std::printf("%s\"\n", line.c_str());
}

// A key event as the viewer fuzzer's script holds it.
std::string pair(selfdoc::KeyEvent key) {
    return {static_cast<char>(key.charCode), static_cast<char>(key.scanCode)};
}

// `text` typed on the PC keyboard, then Enter.
std::string answer(std::string_view text) {
    std::string keys;
    for (char c : text) {
        keys += pair(selfdoc::keys::typed(c));
    }
    return keys + pair(selfdoc::keys::kEnter);
}

std::string utf8(char32_t cp) {
    std::string out;
    selfdoc::appendUtf8(out, cp);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_dictionary TARGET\n");
        return 2;
    }
    const std::string_view target = argv[1];
    if (target == "image_builder_fuzzer") {
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            printEntry(utf8(selfdoc::cp437::codePoint(static_cast<std::uint8_t>(byte))));
        }
        for (unsigned byte = 0x01; byte < 0x20; ++byte) {
            printEntry(utf8(selfdoc::cp437::codePoint(static_cast<std::uint8_t>(byte))));
        }
        printEntry(utf8(selfdoc::cp437::codePoint(0x7F)));
    } else if (target == "key_decoder_fuzzer") {
        for (const selfdoc::KeySequence& sequence : selfdoc::keySequences()) {
            if (sequence.bytes.size() > 1) {
                printEntry(sequence.bytes);
            }
        }
        printEntry("\x1B[200~");
        printEntry("\x1B[201~");
    } else if (target == "viewer_fuzzer") {
        std::set<std::pair<std::uint8_t, std::uint8_t>> seen;
        for (const selfdoc::KeySequence& sequence : selfdoc::keySequences()) {
            if (seen.insert({sequence.key.charCode, sequence.key.scanCode}).second) {
                printEntry(pair(sequence.key));
            }
        }
        for (std::string_view text : {"1", "9999", "0", "-1", "NUL", "x", "~#"}) {
            printEntry(answer(text));
        }
        for (std::string_view markup : {"~1F", "~07", "~~", "~#1", "~#0", "~"}) {
            printEntry(markup);
        }
    } else if (target == "file_names_fuzzer") {
        for (std::string_view name :
             {"LPT1", "LPT2", "LPT3", "PRN", "NUL", "lpt1:", "nul:", ".", "..", "/", ":"}) {
            printEntry(name);
        }
    }
    return 0;
}
