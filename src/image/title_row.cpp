#include "image/title_row.h"

#include "image/stub_region.h"
#include "pc/cp437.h"

namespace selfdoc {

std::string trimmedTitle(const std::uint8_t* titleText) {
    std::string title;
    for (std::size_t k = 1; k < kRegionTitleSize; ++k) {
        title += cp437::utf8Glyph(titleText[k]);
    }
    const std::size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace selfdoc
