// UTF-8 of one code point: the one encoder the glyph table, the printer form, the tests and
// the fuzzers share.
#pragma once

#include <cstddef>
#include <string>

namespace selfdoc {

inline constexpr std::size_t kMaxUtf8Length = 4;

// Writes the UTF-8 of `cp` to `out` (room for kMaxUtf8Length bytes); answers its length.
template <typename Byte>
constexpr std::size_t encodeUtf8(char32_t cp, Byte* out) {
    if (cp < 0x80) {
        out[0] = static_cast<Byte>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<Byte>(0xC0 | (cp >> 6));
        out[1] = static_cast<Byte>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<Byte>(0xE0 | (cp >> 12));
        out[1] = static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<Byte>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<Byte>(0xF0 | (cp >> 18));
    out[1] = static_cast<Byte>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<Byte>(0x80 | (cp & 0x3F));
    return 4;
}

inline void appendUtf8(std::string& text, char32_t cp) {
    char bytes[kMaxUtf8Length];
    text.append(bytes, encodeUtf8(cp, bytes));
}

}  // namespace selfdoc
