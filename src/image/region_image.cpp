/*
 * Replaces a region's packed image by the inflated one in the same memory.
 */
#include "image/region_image.h"

#include "base/inflate.h"
#include "image/stub_region.h"

namespace selfdoc {

bool unpackRegionImage(std::uint8_t* region) {
    const std::size_t packed = regionPackedSize(region);
    if (packed == 0) {
        return true;
    }
    const Inflated inflated = inflateInPlace(region + kRegionImageAt, kImageAreaSize, packed);
    if (!inflated.ok || inflated.size > kMaxImageSize) {
        return false;
    }
    // With the word at 0, regionPackedSize answers 0 and a second call returns early instead of
    // inflating the image itself.
    for (std::size_t k = 0; k < kRegionPackedSize; ++k) {
        region[kRegionPackedAt + k] = 0;  // the area now holds the image as it is
    }
    return true;
}

}  // namespace selfdoc
