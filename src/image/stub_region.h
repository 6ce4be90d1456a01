// The reserved region of the viewer stub that a packed program's title and image live in.
//
//   magic      8 bytes "SDOCREGN"
//   version    32-bit little-endian, kRegionVersion
//   capacity   32-bit little-endian, bytes that follow the header: title + largest image
//   title      kRegionTitleSize bytes of code page 437 (title_row.h)
//   image      up to kMaxImageSize bytes (a DocumentImage)
//
// The region is defined in assembly so that no compiler ever sees its contents: the packer
// rewrites them in a copy of the stub after it was built. In the native stub the header is
// the last thing in the program file and the rest of the region is zero-filled memory after
// it, so the packer writes only the title and the image's used bytes (elf_stub.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/document_image.h"
#include "image/region_capacity.h"

namespace selfdoc {

inline constexpr std::string_view kRegionMagic{"SDOCREGN"};
inline constexpr std::uint32_t kRegionVersion = 1;
inline constexpr std::size_t kRegionHeaderSize = 16;
inline constexpr std::size_t kRegionTitleSize = 80;
inline constexpr std::size_t kRegionCapacity = kRegionTitleSize + kMaxImageSize;
inline constexpr std::size_t kRegionSize = kRegionHeaderSize + kRegionCapacity;
static_assert(kRegionCapacity == SELFDOC_REGION_CAPACITY,
              "region_capacity.h must give the title and the largest image");

}  // namespace selfdoc

// Defined by stub_region.S; only the viewer stub links it.
extern "C" const std::uint8_t selfdocRegion[];

namespace selfdoc {

// What a region holds: the title row and the document.
struct StoredDocument {
    const std::uint8_t* title;  // kRegionTitleSize bytes
    DocumentImage image;
};

inline StoredDocument storedDocument(const std::uint8_t* region) {
    const std::uint8_t* title = region + kRegionHeaderSize;
    return {title, DocumentImage({title + kRegionTitleSize, kMaxImageSize})};
}

// What the program's own region holds.
inline StoredDocument ownDocument() {
    return storedDocument(selfdocRegion);
}

}  // namespace selfdoc
