#include "program_region.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "image/region_image.h"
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
    const std::size_t stored = at == bytes.end() ? 0 : static_cast<std::size_t>(bytes.end() - at);
    if (stored < kRegionImageAt) {
        throw std::runtime_error(path + " holds no reserved region");
    }
    // A native program stores only the region's used bytes; the loader gives the rest as
    // zeros, and so does this. Then the image is unpacked as start-up unpacks it.
    std::vector<std::uint8_t> region(
        at, at + static_cast<std::ptrdiff_t>(std::min(stored, kRegionSize)));
    region.resize(kRegionSize, 0);
    if (!unpackRegionImage(region.data())) {
        throw std::runtime_error(path + " holds a damaged image");
    }
    const auto [title, image] = storedDocument(region.data());
    const auto imageBytes = image.bytes();
    return {{title, title + kTitleLength}, {imageBytes.begin(), imageBytes.end()}};
}

}  // namespace selfdoc::testing
