/*
 * Decodes one character by letting the lead byte fix the length, the first payload bits and the
 * smallest code point allowed, then folding in six bits per continuation byte. Range checks come
 * last, on the whole value.
 */
#include "base/utf8_decoder.h"

namespace selfdoc {
namespace {

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Character decodeUtf8(std::span<const std::uint8_t> bytes) {
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) {
        return {lead, 1, Utf8Fault::None};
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
        return {0, 1, Utf8Fault::BadLead};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return {0, i, Utf8Fault::Incomplete};
        }
        if (!isContinuation(bytes[i])) {
            // The offending byte is not counted: E2 41 gives length 1, so a caller advancing by
            // the length reads 41 afresh.
            return {0, i, Utf8Fault::CutShort};
        }
        cp = (cp << 6) | (bytes[i] & 0x3F);
    }
    // C0 80 folds to 0, below 0x80, so it is overlong.
    if (cp < smallest) {
        return {cp, length, Utf8Fault::Overlong};
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        return {cp, length, Utf8Fault::Surrogate};
    }
    if (cp > 0x10FFFF) {
        return {cp, length, Utf8Fault::BeyondUnicode};
    }
    return {cp, length, Utf8Fault::None};
}

}  // namespace selfdoc
