/*
 * Formats bytes and code points as upper-case hexadecimal for messages, and rewrites text so that
 * a terminal shows control characters and malformed bytes instead of acting on them.
 * escapedForTerminal takes one decoded sequence at a time and either copies it whole or writes
 * each of its bytes through hexDigits.
 */
#include "pack/character_names.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8_decoder.h"

namespace selfdoc {

std::string hexDigits(std::uint8_t byte) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    return buffer;
}

std::string hexByte(std::uint8_t byte) {
    return "0x" + hexDigits(byte);
}

std::string escapedForTerminal(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character c = decodeUtf8({bytes + at, text.size() - at});
        const bool shown = c.fault == Utf8Fault::None && c.codePoint >= 0x20 &&
                           c.codePoint != 0x7F && !(c.codePoint >= 0x80 && c.codePoint < 0xA0);
        const std::size_t length = std::max<std::size_t>(c.length, 1);
        if (shown) {
            out.append(text.substr(at, length));
        } else {
            // A control character may take several bytes: U+009B is stored as C2 9B and comes out
            // as \xC2\x9B.
            for (std::size_t i = 0; i < length; ++i) {
                out += "\\x" + hexDigits(bytes[at + i]);
            }
        }
        at += length;
    }
    return out;
}

std::string codePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

}  // namespace selfdoc
