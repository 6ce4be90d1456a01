#include "pack/module_compression.h"

#include <zlib.h>

#include <string>

namespace selfdoc {

Outcome<std::vector<std::uint8_t>> deflateModule(std::span<const std::uint8_t> module) {
    static_assert(sizeof(uLong) >= sizeof(std::size_t), "zlib counts the module in uLong");
    const auto size = static_cast<uLong>(module.size());
    std::vector<std::uint8_t> out(compressBound(size));
    uLongf outSize = out.size();
    const int status = compress2(out.data(), &outSize, module.data(), size, Z_BEST_COMPRESSION);
    if (status != Z_OK) {
        return PackError{0, 0, "cannot compress the module: " + std::string(zError(status))};
    }
    out.resize(outSize);
    return out;
}

}  // namespace selfdoc
