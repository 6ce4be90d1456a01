/*
 * Converts document bytes to UTF-8 in one pass: each code point is appended at a moving pointer,
 * whose distance from the start is the result.
 */
#include "terminal/printer_text.h"

#include "pc/cp437.h"
#include "pc/pc_keys.h"
#include "base/utf8_encoder.h"

namespace selfdoc {

std::size_t encodeForPrinter(std::span<const std::uint8_t> text, std::uint8_t* out) {
    std::uint8_t* at = out;
    for (const std::uint8_t byte : text) {
        const char32_t cp =
            (byte == kCarriageReturn || byte == kLineFeed) ? byte : cp437::codePoint(byte);
        at += encodeUtf8(cp, at);
    }
    return static_cast<std::size_t>(at - out);
}

}  // namespace selfdoc
