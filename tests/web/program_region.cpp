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
    const std::size_t stored = at == bytes.end() ? 0 : static_cast<std::size_t>(bytes.end() - at);
    if (stored < kRegionHeaderSize + kRegionTitleSize) {
        throw std::runtime_error(path + " holds no reserved region");
    }
    // A native program stores only the image's used bytes; the loader gives the rest as
    // zeros, and so does this.
    const auto title = at + kRegionHeaderSize;
    const auto image = title + kRegionTitleSize;
    const auto end = stored < kRegionSize ? bytes.end() : image + kMaxImageSize;
    StoredDocument document{{title, image}, {image, end}};
    document.image.resize(kMaxImageSize, 0);
    return document;
}

}  // namespace selfdoc::testing
