// Sizes a patched browser viewer module to its document. The module carries its reserved
// region as data that is copied into memory when the module starts; the region's space
// beyond the image is zero, and memory starts zeroed, so that space need not stand in the
// module at all. The segment holding the region is split around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// `module` without the bytes [`regionAt` + `used`, `regionAt` + kRegionSize) of its file,
// which lie in one active data segment of memory 0 and are all zero; memory after start-up
// is the same. Refused, saying why, when the module is no WebAssembly module this can read
// or those bytes are not as described.
Outcome<std::vector<std::uint8_t>> trimModuleRegion(std::span<const std::uint8_t> module,
                                                    std::size_t regionAt, std::size_t used);

}  // namespace selfdoc
