// Prints the libFuzzer dictionary of a fuzz target, made from the project's own tables so
// that it follows them: for image_builder_fuzzer the UTF-8 form of every code page 437
// glyph, for key_decoder_fuzzer the bytes of every key sequence terminals send. Other
// targets have none (nothing is printed).
//
//   fuzz_dictionary TARGET > TARGET.dict
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "pc/utf8_encoder.h"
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
    }
    return 0;
}
