// Finds the reserved region in a viewer stub's bytes and writes a title and an image into
// a copy of them. A stub qualifies when it holds exactly one region, of the format version
// and capacity this packer knows, wholly inside the file; any other is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

// The offset of the region (its magic) in `stub`.
Outcome<std::size_t> locateRegion(std::span<const std::uint8_t> stub);

// A copy of `stub` whose region holds `title` and `image`, the rest of the region zero.
Outcome<std::vector<std::uint8_t>> patchStub(std::span<const std::uint8_t> stub,
                                             const TitleText& title,
                                             std::span<const std::uint8_t> image);

}  // namespace selfdoc
