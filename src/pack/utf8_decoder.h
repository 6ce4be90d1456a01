// Strict UTF-8 decoding, one character at a time, with the reason when a sequence is bad.
// Rejected: stray continuation bytes, sequences cut short, overlong forms, surrogates and
// anything above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace selfdoc {

struct DecodedCharacter {
    char32_t codePoint;
    std::size_t length;  // bytes the character takes, 1 to 4
};

// Decodes the character that begins at `bytes[at]`; `at` must be inside `bytes`. On a bad
// sequence the answer is why, as a short phrase such as "byte 0xFF cannot begin a character".
std::variant<DecodedCharacter, std::string> decodeUtf8(std::span<const std::uint8_t> bytes,
                                                       std::size_t at);

}  // namespace selfdoc
