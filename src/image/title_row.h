// The title row as a reader sees it, for the places that name the document outside the
// screen (--help, a print job, a page's <title>).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/stub_region.h"
#include "pc/cp437.h"

namespace selfdoc {

// The bytes of a title text that show the title: of bytes 1 to 79 (byte 0 is never shown),
// those from the first to the last that is not blank, without the blanks its centring put around
// it. Empty for a blank title.
struct TitleBytes {
    std::size_t first = 1;
    std::size_t end = 1;
};

// `titleText` holds kTitleLength bytes of code page 437.
constexpr TitleBytes shownTitleBytes(const std::uint8_t* titleText) {
    TitleBytes shown{1, kTitleLength};
    while (shown.first < shown.end && cp437::isBlank(titleText[shown.first])) {
        ++shown.first;
    }
    while (shown.end > shown.first && cp437::isBlank(titleText[shown.end - 1])) {
        --shown.end;
    }
    return shown;
}

// The glyphs of the shown title bytes as UTF-8, blanks as spaces.
std::string trimmedTitle(const std::uint8_t* titleText);

}  // namespace selfdoc
