// A title text as the packer stores it, for tests that hand one to the viewer or a print job.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/stub_region.h"

namespace selfdoc::testing {

// kTitleLength bytes: 0, `shown` (at most 78 bytes), blanks up to the last byte, 0.
inline std::vector<std::uint8_t> storedTitle(const std::string& shown) {
    std::vector<std::uint8_t> title(kTitleLength, ' ');
    title.front() = 0;
    title.back() = 0;
    std::copy(shown.begin(), shown.end(), title.begin() + 1);
    return title;
}

}  // namespace selfdoc::testing
