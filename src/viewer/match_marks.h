// The match a search found, marked in the window until the next key: its characters in the
// found style, every other match the window shows in a second style. Both stay visible on
// every colour and are told from each other and from the text around them:
//   found   foreground and background swapped (no blink), or black on grey where that would
//           make them one colour
//   others  black on brown, or black on cyan where the cell or its found style is that
// A glyph is marked when any byte it is drawn from (a literal tilde's two) lies in a match.
//
// The marks live in the next full redraw's window only. At the next key the window is drawn
// again from the same text attribute, the same cells without them.
#pragma once

#include <cstdint>
#include <span>

#include "image/document_image.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

std::uint8_t foundStyle(std::uint8_t attribute);
std::uint8_t otherMatchStyle(std::uint8_t attribute);

// The next window drawn marks the match at document position `position` of the stored
// search text.
void markMatch(Viewer& viewer, std::uint16_t position);

enum class Mark { None, Other, Found };

// The matches in one line as it is drawn, asked about in rising order of position.
class LineMarks {
  public:
    // `text`: the folded search text; `found`: where the found match starts; `from`: the
    // first byte of the line drawn, no further back than the line's start `lineStart`.
    LineMarks(const DocumentImage& image, std::span<const std::uint8_t> text, std::uint16_t found,
              std::uint16_t lineStart, std::uint16_t from);

    // The mark of a glyph drawn from bytes [from, to); each call's `to` at or after the last.
    Mark at(std::uint16_t from, std::uint16_t to);

  private:
    bool matchesAt(std::uint16_t position) const;

    const DocumentImage& image_;
    std::span<const std::uint8_t> text_;
    std::uint16_t found_;
    std::uint32_t next_;         // the next position to try as a match's start
    std::uint32_t covered_ = 0;  // the end of the furthest match that starts before next_
};

}  // namespace selfdoc
