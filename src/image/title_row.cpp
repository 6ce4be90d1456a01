/*
 * Converts the title bytes that shownTitleBytes selects to UTF-8; a blank title gives an empty
 * string.
 */
#include "image/title_row.h"

namespace selfdoc {

std::string trimmedTitle(const std::uint8_t* titleText) {
    const TitleBytes shown = shownTitleBytes(titleText);
    std::string title;
    for (std::size_t k = shown.first; k < shown.end; ++k) {
        title += cp437::utf8Glyph(titleText[k]);
    }
    return title;
}

}  // namespace selfdoc
