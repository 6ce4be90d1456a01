// The reserved region of the viewer stub that a packed program's title and image live in.
//
//   magic       8 bytes "SDOCREGN"
//   version     32-bit little-endian, kRegionVersion
//   capacity    32-bit little-endian, bytes that follow the header: title, packed, image area
//   title       kTitleLength bytes of code page 437 (title_row.h)
//   packed      32-bit little-endian: 0 when the image area holds the image as it is, else
//               the size of the zlib stream at the area's start that start-up inflates in
//               place, so that the area then holds the image (region_image.h)
//   image area  kImageAreaSize bytes: a DocumentImage of up to kMaxImageSize bytes, or its
//               zlib stream; the rest room for inflating in place
//
// The region is defined in assembly so that no compiler ever sees its contents: the packer
// rewrites them in a copy of the stub after it was built. In the native stub the header is
// the last thing in the program file and the rest of the region is zero-filled memory after
// it, so the packer writes only the title, the packed word and the stream (elf_stub.h). What
// the packer hands a stub writer as the image is therefore the packed word and what follows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/document_image.h"
#include "image/region_capacity.h"

namespace selfdoc {

inline constexpr std::string_view kRegionMagic{"SDOCREGN"};
inline constexpr std::uint32_t kRegionVersion = 2;
inline constexpr std::size_t kRegionHeaderSize = 16;
inline constexpr std::size_t kTitleLength = 80;  // the title text, which the title row shows
inline constexpr std::size_t kRegionPackedSize = 4;
// Room past the largest image, so that a zlib stream of stored blocks, which is a little
// longer than its image, still fits the area.
inline constexpr std::size_t kImageAreaSlack = 256;
inline constexpr std::size_t kImageAreaSize = kMaxImageSize + kImageAreaSlack;
// The most a stub writer is given after the title: the packed word and the image area.
inline constexpr std::size_t kMaxStoredImageSize = kRegionPackedSize + kImageAreaSize;
inline constexpr std::size_t kRegionCapacity = kTitleLength + kMaxStoredImageSize;
// From the region's start: the packed word and the image area.
inline constexpr std::size_t kRegionPackedAt = kRegionHeaderSize + kTitleLength;
inline constexpr std::size_t kRegionImageAt = kRegionPackedAt + kRegionPackedSize;
inline constexpr std::size_t kRegionSize = kRegionHeaderSize + kRegionCapacity;
static_assert(kRegionCapacity == SELFDOC_REGION_CAPACITY,
              "region_capacity.h must give the title, the packed word and the image area");
static_assert(kRegionVersion == SELFDOC_REGION_VERSION,
              "region_capacity.h must give this layout's version");

}  // namespace selfdoc

// Defined by stub_region.S; only the viewer stub links it. Writable: start-up inflates the
// image in it (region_image.h).
extern "C" std::uint8_t selfdocRegion[];

namespace selfdoc {

// What a region holds: the title row and the document, once its image is unpacked.
struct StoredDocument {
    const std::uint8_t* title;  // kTitleLength bytes
    DocumentImage image;
};

inline StoredDocument storedDocument(const std::uint8_t* region) {
    return {region + kRegionHeaderSize, DocumentImage({region + kRegionImageAt, kMaxImageSize})};
}

// The region's packed word: 0 when its image area holds the image as it is, else the size of
// the zlib stream there.
inline std::size_t regionPackedSize(const std::uint8_t* region) {
    const std::uint8_t* word = region + kRegionPackedAt;
    return word[0] | word[1] << 8 | static_cast<std::size_t>(word[2]) << 16 |
           static_cast<std::size_t>(word[3]) << 24;
}

// The bytes of a region that hold something, before its image is unpacked: its header, the
// title, the packed word and the zlib stream or the image's used bytes, or up to the image's
// header when it holds no document (an index count below 1).
inline std::size_t regionUsedBytes(const std::uint8_t* region) {
    const std::size_t packed = regionPackedSize(region);
    if (packed != 0) {
        return kRegionImageAt + packed;
    }
    const DocumentImage image = storedDocument(region).image;
    if (image.indexCount() < 1) {
        return kRegionImageAt + kImageHeaderSize;
    }
    return kRegionImageAt + kImageHeaderSize + image.indexOffset() +
           std::size_t{2} * static_cast<std::uint16_t>(image.indexCount());
}

// What the program's own region holds.
inline StoredDocument ownDocument() {
    return storedDocument(selfdocRegion);
}

}  // namespace selfdoc
