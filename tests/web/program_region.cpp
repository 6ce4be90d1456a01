#include "program_region.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "image/stub_region.h"

namespace selfdoc::testing {

StoredDocument readStoredDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto at =
        std::search(bytes.begin(), bytes.end(), kRegionMagic.begin(), kRegionMagic.end());
    if (at == bytes.end() || static_cast<std::size_t>(bytes.end() - at) < kRegionSize) {
        throw std::runtime_error(path + " holds no reserved region");
    }
    const auto title = at + kRegionHeaderSize;
    const auto image = title + kRegionTitleSize;
    return {{title, image}, {image, image + kMaxImageSize}};
}

}  // namespace selfdoc::testing
