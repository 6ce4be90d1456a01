/*
 * Tests the header, then the index, then each line, and returns the first fault found as a phrase.
 * The order matters: the index is read only after the count and its offset have been checked, and
 * a line's last two bytes only after its end is known to lie within the text.
 */
#include "image/image_check.h"

namespace selfdoc {

const char* imageDamage(const DocumentImage& image) {
    const std::int32_t count = image.indexCount();
    const std::uint32_t length = image.documentLength();
    // A stored count of 8000h or more reads as negative and is refused here.
    if (count < 1) {
        return count == 0 && length == 0 && image.indexOffset() == 0
                   ? nullptr
                   : "the line count is out of range";
    }
    if (image.indexOffset() != length) {
        return "the line index does not follow the text";
    }
    // With a count of 1 both tests read entry 0, so the text must be empty.
    if (image.lineStart(0) != 0 ||
        image.lineStart(static_cast<std::int16_t>(count - 1)) != length) {
        return "the line index does not span the text";
    }
    const std::uint8_t* text = image.text();
    for (std::int32_t line = 0; line + 1 < count; ++line) {
        const std::uint32_t start = image.lineStart(static_cast<std::int16_t>(line));
        const std::uint32_t next = image.lineStart(static_cast<std::int16_t>(line + 1));
        // Each line holds its CR LF, so the next starts at least two bytes further on.
        if (next < start + 2 || next > length) {
            return "the line index is out of order";
        }
        if (next - start - 2 > kMaxLineLength) {
            return "a line is too long";
        }
        if (text[next - 2] != 0x0D || text[next - 1] != 0x0A) {
            return "a line does not end with CR LF";
        }
    }
    return nullptr;
}

}  // namespace selfdoc
