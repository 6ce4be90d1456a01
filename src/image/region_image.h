// The image in a region as the viewer reads it. A native program's packer stores the image
// deflated (stub_region.h); start-up inflates it in place, once, before anything reads it.
#pragma once

#include <cstdint>

#include "image/document_image.h"
#include "image/stub_region.h"

namespace selfdoc {

// Makes the image area of `region` (its header's first byte) hold the image: inflates a
// packed image in place; an image stored as it is stays. False when the packed image does
// not inflate to one that fits: the program file is damaged.
bool unpackRegionImage(std::uint8_t* region);

// The region's title (kRegionTitleSize bytes) and image, once unpacked.
inline const std::uint8_t* regionTitle(const std::uint8_t* region) {
    return region + kRegionHeaderSize;
}
inline DocumentImage regionImage(const std::uint8_t* region) {
    return DocumentImage({region + kRegionImageAt, kMaxImageSize});
}

}  // namespace selfdoc
