/*
 * Builds the stored image: one pass over the text collects the line starts, then header, text and
 * index are appended in that order.
 */
#include "image/document_image.h"

#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

// Low byte first; bits above the low 16 are dropped, so a value must not exceed 65535.
void putWord(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> layoutImage(std::span<const std::uint8_t> storedText) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < storedText.size(); ++i) {
        if (storedText[i] == kCarriageReturn && storedText[i + 1] == kLineFeed) {
            // A line starts just after the previous LF, and the final CR LF yields the end entry:
            // "ab" CR LF "c" CR LF gives 0, 4, 7.
            starts.push_back(i + 2);
        }
    }
    if (storedText.empty()) {
        starts = {0};
    }
    std::vector<std::uint8_t> image;
    image.reserve(kImageHeaderSize + storedText.size() + 2 * starts.size());
    putWord(image, storedText.size());
    putWord(image, starts.size());
    putWord(image, storedText.size());
    image.insert(image.end(), storedText.begin(), storedText.end());
    for (std::size_t start : starts) {
        putWord(image, start);
    }
    return image;
}

}  // namespace selfdoc
