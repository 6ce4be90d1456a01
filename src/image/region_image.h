// The image in a region as the viewer reads it. A native program's packer stores the image
// deflated (stub_region.h); start-up inflates it in place, once, before anything reads it.
#pragma once

#include <cstdint>

namespace selfdoc {

// Makes the image area of `region` (its header's first byte) hold the image, for
// storedDocument (stub_region.h) to read: inflates a packed image in place; an image stored
// as it is stays. False when the packed image does not inflate to one that fits: the
// program file is damaged.
bool unpackRegionImage(std::uint8_t* region);

}  // namespace selfdoc
