// Code page 437: the 256 glyphs of the PC text screen and their Unicode code points.
//
// One table serves both directions: the terminal shows each byte as its glyph in UTF-8,
// and the packer turns a UTF-8 document into the bytes whose glyphs its characters are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/utf8_encoder.h"

namespace selfdoc::cp437 {

// The Unicode code point of the glyph of `byte`. 0x00 is U+0000 and 0xFF is U+00A0.
char32_t codePoint(std::uint8_t byte);

// The byte whose glyph is `cp`, or nothing when code page 437 cannot show it.
// Every code point of the table maps back to its own byte.
std::optional<std::uint8_t> byteFor(char32_t cp);

// A glyph's UTF-8, held by value: it is encoded from the code point when asked for, since a
// table of every glyph's bytes would weigh more in each packed program than the encoder.
struct Utf8Glyph {
    char bytes[kMaxUtf8Length];
    std::uint8_t length;

    std::size_t size() const { return length; }
    operator std::string_view() const { return {bytes, length}; }
    friend bool operator==(const Utf8Glyph& glyph, std::string_view text) {
        return std::string_view(glyph) == text;
    }
};

// Bytes whose glyph is empty: the space, and 0x00 and 0xFF, which the PC shows as empty
// cells. Always inlined: the presenter asks it of every cell it compares.
[[gnu::always_inline]] constexpr bool isBlank(std::uint8_t byte) {
    return byte == 0x20 || byte == 0x00 || byte == 0xFF;
}

// The UTF-8 text a terminal is sent to show `byte`. 0x00 and 0xFF, which the PC
// shows as empty cells, are a plain space.
Utf8Glyph utf8Glyph(std::uint8_t byte);

}  // namespace selfdoc::cp437
