// The title row as a reader sees it, for the places that name the document outside the
// screen (a print job, a page's <title>).
#pragma once

#include <cstdint>
#include <string>

namespace selfdoc {

// The glyphs of bytes 1 to 79 of the title text (kRegionTitleSize bytes at `titleText`; byte
// 0 is never shown) as UTF-8, 0x00 and 0xFF as spaces,
// without the blanks its centring put around it.
std::string trimmedTitle(const std::uint8_t* titleText);

}  // namespace selfdoc
