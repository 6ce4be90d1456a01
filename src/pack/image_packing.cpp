/*
 * Makes the two forms an image takes in a region: a zlib stream behind its length, or the plain
 * image behind a zero word. packedRegionImage tries libdeflate's stream in a buffer the size of
 * the image area and falls back on stored blocks when the trial fails. A failure in libdeflate
 * shows as an empty stream, which the trial refuses.
 */
#include "pack/image_packing.h"

#include <libdeflate.h>

#include <algorithm>

#include "base/inflate.h"
#include "image/stub_region.h"

namespace selfdoc {
namespace {

constexpr std::size_t kMaxStoredBlock = 0xFFFF;

std::vector<std::uint8_t> withPackedWord(std::uint32_t packed, std::span<const std::uint8_t> rest) {
    std::vector<std::uint8_t> stored;
    stored.reserve(kRegionPackedSize + rest.size());
    // Lowest byte first: 300 (0x12C) becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        stored.push_back(static_cast<std::uint8_t>(packed >> shift));
    }
    stored.insert(stored.end(), rest.begin(), rest.end());
    return stored;
}

// Whether start-up, which finds `stream` at the image area's start, inflates it in place
// to `image`.
bool inflatesInPlace(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> image) {
    // A stream larger than the area would overrun the copy below.
    if (stream.empty() || stream.size() > kImageAreaSize) {
        return false;
    }
    std::vector<std::uint8_t> area(kImageAreaSize, 0);
    std::copy(stream.begin(), stream.end(), area.begin());
    const Inflated inflated = inflateInPlace(area.data(), area.size(), stream.size());
    // The sizes are compared first because std::equal takes its length from image alone.
    return inflated.ok && inflated.size == image.size() &&
           std::equal(image.begin(), image.end(), area.begin());
}

}  // namespace

std::vector<std::uint8_t> bestZlibStream(std::span<const std::uint8_t> bytes) {
    constexpr int kBestLevel = 12;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kBestLevel);
    if (compressor == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor, bytes.size()));
    const std::size_t size = libdeflate_zlib_compress(compressor, bytes.data(), bytes.size(),
                                                      stream.data(), stream.size());
    libdeflate_free_compressor(compressor);
    stream.resize(size);  // 0 when it did not fit, which the caller's check refuses
    return stream;
}

std::vector<std::uint8_t> storedZlibStream(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> stream = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets the final block that deflate
    // requires. 70000 bytes make two blocks, of 65535 and 4465.
    do {
        const std::size_t length = std::min(kMaxStoredBlock, bytes.size() - at);
        const bool last = at + length == bytes.size();
        stream.push_back(last ? 1 : 0);
        // A stored block gives its length and then the complement, both low byte first: 5 is
        // written as 05 00 FA FF.
        for (const std::size_t word : {length, ~length & 0xFFFF}) {
            stream.push_back(static_cast<std::uint8_t>(word));
            stream.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        stream.insert(stream.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < bytes.size());
    const std::uint32_t sum = adler32(bytes.data(), bytes.size());
    // The checksum goes highest byte first, as zlib has it, unlike the block lengths.
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream.push_back(static_cast<std::uint8_t>(sum >> shift));
    }
    return stream;
}

std::vector<std::uint8_t> packedRegionImage(std::span<const std::uint8_t> image) {
    std::vector<std::uint8_t> stream = bestZlibStream(image);
    // A valid stream can still fail here, since output written in place may overtake input not yet
    // read.
    if (!inflatesInPlace(stream, image)) {
        stream = storedZlibStream(image);
    }
    // Even the fallback has a header and a checksum, so the word is never the 0 that marks a plain
    // image.
    return withPackedWord(static_cast<std::uint32_t>(stream.size()), stream);
}

std::vector<std::uint8_t> plainRegionImage(std::span<const std::uint8_t> image) {
    return withPackedWord(0, image);
}

}  // namespace selfdoc
