// The image as a program's region stores it (image/stub_region.h): the packed word, then the
// image itself or its zlib stream. This is what the stub writers are given as the image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace selfdoc {

// For a native program: deflated at libdeflate's best compression when that stream inflates in
// place in the image area (tried here with the very code start-up runs), else as stored
// blocks, which always do, and are never more than a few bytes longer than the image.
std::vector<std::uint8_t> packedRegionImage(std::span<const std::uint8_t> image);

// As it is (packed word 0): for the page, whose module is deflated as a whole.
std::vector<std::uint8_t> plainRegionImage(std::span<const std::uint8_t> image);

// `bytes` as libdeflate's smallest zlib stream (its level 12, the slowest: about 10 ms for the
// largest image), or nothing when libdeflate cannot make one.
std::vector<std::uint8_t> bestZlibStream(std::span<const std::uint8_t> bytes);

// A zlib stream of stored blocks only.
std::vector<std::uint8_t> storedZlibStream(std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
