/*
 * Turns code page 437 text into UTF-8, with CR and LF kept as control characters instead of going
 * through the table. Nothing is terminated or bounds-checked, so `out` needs room for three bytes
 * per input byte.
 */
#include "platform/printer_text.h"

#include "platform/cp437.h"

namespace selfdoc {

std::size_t encodeForPrinter(std::span<const std::uint8_t> text, std::uint8_t* out) {
    std::uint8_t* at = out;
    for (const std::uint8_t byte : text) {
        const char32_t cp = (byte == 0x0D || byte == 0x0A) ? byte : cp437::codePoint(byte);
        if (cp < 0x80) {
            *at++ = static_cast<std::uint8_t>(cp);
        } else if (cp < 0x800) {
            *at++ = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
            *at++ = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
        } else {
            *at++ = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
            *at++ = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
            *at++ = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
        }
    }
    return static_cast<std::size_t>(at - out);
}

}  // namespace selfdoc
