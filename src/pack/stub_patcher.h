// Finds the reserved region in a viewer stub's bytes and writes a title and an image into
// a copy of them, for stubs that carry the whole region in the file (the page's module). A
// stub qualifies when it holds exactly one region, of the format version and capacity this
// packer knows, wholly inside the file; any other is refused. The native stubs, whose
// programs hold only the region's used bytes, are written by elf_stub.h and pe_stub.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

// The offset of the region's header (its magic) in `stub`: exactly one, of this format
// version and capacity, the header whole in the file.
Outcome<std::size_t> locateRegionHeader(std::span<const std::uint8_t> stub);

// Where the region's contents (the title, then the image) start in `stub`: its header as
// locateRegionHeader wants it, and an image of `imageSize` bytes fits the region.
Outcome<std::size_t> locateRegionContents(std::span<const std::uint8_t> stub,
                                          std::size_t imageSize);

// As locateRegionHeader, and the whole region must be in the file after the header.
Outcome<std::size_t> locateRegion(std::span<const std::uint8_t> stub);

PackError notAUsableStub(const std::string& why);

// A copy of `stub` whose region holds `title` and `image`, the rest of the region zero.
Outcome<std::vector<std::uint8_t>> patchStub(std::span<const std::uint8_t> stub,
                                             const TitleText& title,
                                             std::span<const std::uint8_t> image);

}  // namespace selfdoc
