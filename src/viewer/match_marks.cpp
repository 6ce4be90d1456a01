/*
 * Chooses the colours of search matches and finds which glyphs they cover. markMatch leaves a
 * request in the viewer that the next drawWindow takes up; while a line is drawn, LineMarks::at
 * looks for matches just as far as the glyph asked about.
 */
#include "viewer/match_marks.h"

#include <algorithm>

#include "pc/pc_keys.h"
#include "viewer/folded_search.h"

namespace selfdoc {
namespace {

constexpr std::uint8_t kBlackOnGrey = 0x70;
constexpr std::uint8_t kBlackOnBrown = 0x60;
constexpr std::uint8_t kBlackOnCyan = 0x30;

}  // namespace

std::uint8_t foundStyle(std::uint8_t attribute) {
    // 0x1E becomes 0x61. 0x19 would become 0x11, one colour on itself, and gets black on grey
    // instead.
    const int foreground = attribute >> 4;    // the background, bright or blinking as it was
    const int background = attribute & 0x07;  // the foreground, without its intensity
    if (foreground == background) {
        return kBlackOnGrey;
    }
    return static_cast<std::uint8_t>(background << 4 | foreground);
}

std::uint8_t otherMatchStyle(std::uint8_t attribute) {
    if (attribute == kBlackOnBrown || foundStyle(attribute) == kBlackOnBrown) {
        return kBlackOnCyan;
    }
    return kBlackOnBrown;
}

void markMatch(Viewer& viewer, std::uint16_t position) {
    viewer.foundMatch.pending = true;
    viewer.foundMatch.position = position;
}

LineMarks::LineMarks(const DocumentImage& image, std::span<const std::uint8_t> text,
                     std::uint16_t found, std::uint16_t lineStart, std::uint16_t from)
    : image_(image),
      text_(text),
      found_(found),
      // A match that starts before the first byte drawn may still reach into it.
      next_(std::max<std::uint32_t>(
          lineStart,
          from + 1u > text.size() ? static_cast<std::uint32_t>(from + 1u - text.size()) : 0)) {}

bool LineMarks::matchesAt(std::uint16_t position) const {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const std::uint8_t b = image_.byteAt(static_cast<std::uint16_t>(position + i));
        // The search text is folded already, so just the document's byte is folded here.
        if (b == kCarriageReturn || folded(b) != text_[i]) {
            return false;
        }
    }
    return true;
}

Mark LineMarks::at(std::uint16_t from, std::uint16_t to) {
    // next_ is kept between calls, so a position is tried once for the whole line; this is why the
    // calls must come in rising order.
    for (; next_ < to; ++next_) {
        if (matchesAt(static_cast<std::uint16_t>(next_))) {
            covered_ = std::max<std::uint32_t>(covered_, next_ + text_.size());
        }
    }
    // Asked first, so that an overlapping other match does not hide the found one. With a match of
    // 4 bytes at 10, glyph [13, 14) is in it and [14, 15) is not.
    if (found_ < to && found_ + text_.size() > from) {
        return Mark::Found;
    }
    return covered_ > from ? Mark::Other : Mark::None;
}

}  // namespace selfdoc
