/*
 * Hands the module to bestZlibStream and turns an empty result into an error, so callers never
 * receive an empty stream.
 */
#include "pack/module_compression.h"

#include "pack/image_packing.h"

namespace selfdoc {

Outcome<std::vector<std::uint8_t>> deflateModule(std::span<const std::uint8_t> module) {
    std::vector<std::uint8_t> stream = bestZlibStream(module);
    if (stream.empty()) {
        return PackError{0, 0, "cannot compress the module"};
    }
    return stream;
}

}  // namespace selfdoc
