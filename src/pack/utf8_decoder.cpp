/*
 * Reads a length, the lead byte's payload bits and the smallest code point allowed for that length
 * from the lead byte, then adds six bits from each continuation byte. Range checks run on the
 * finished code point, so a sequence that ends early is reported as cut short, not as overlong.
 */
#include "pack/utf8_decoder.h"

#include <cstdio>

namespace selfdoc {
namespace {

std::string hexByte(std::uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

std::string codePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::variant<DecodedCharacter, std::string> decodeUtf8(std::span<const std::uint8_t> bytes,
                                                       std::size_t at) {
    const std::uint8_t lead = bytes[at];
    if (lead < 0x80) {
        return DecodedCharacter{lead, 1};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;  // below this the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        return "byte " + hexByte(lead) + " cannot begin a character";
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The bounds test comes first, so a sequence cut off by the end of the input never reads
        // past it.
        if (at + i >= bytes.size() || !isContinuation(bytes[at + i])) {
            return "the character begun by byte " + hexByte(lead) + " is cut short";
        }
        // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (bytes[at + i] & 0x3F);
    }
    // C0 80 decodes to 0, which is below 0x80 and so is refused.
    if (cp < smallest) {
        return "overlong encoding of " + codePointName(cp);
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        return codePointName(cp) + " is a surrogate";
    }
    if (cp > 0x10FFFF) {
        return "a code beyond U+10FFFF";
    }
    return DecodedCharacter{cp, length};
}

}  // namespace selfdoc
