// Strict UTF-8 decoding of one character, shared by the packer (which names what is wrong)
// and the key decoder (which drops it). Refused: stray continuation bytes, sequences cut
// short, overlong forms, surrogates and anything above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

enum class Utf8Fault {
    None,
    BadLead,        // the first byte cannot begin a character
    CutShort,       // a byte that is no continuation came before the character was whole
    Incomplete,     // the bytes ended before the character was whole
    Overlong,       // a longer form than the code point needs
    Surrogate,      // U+D800 to U+DFFF
    BeyondUnicode,  // above U+10FFFF
};

struct Utf8Character {
    char32_t codePoint = 0;  // also filled for Overlong, Surrogate and BeyondUnicode
    std::size_t length = 0;  // bytes taken: the character, or the bytes of the bad sequence
    Utf8Fault fault = Utf8Fault::None;
};

// Decodes the character at the start of `bytes`, which must not be empty.
Utf8Character decodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
