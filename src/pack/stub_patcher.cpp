/*
 * Finds the reserved region in a viewer stub and writes a title and an image into it.
 * locateRegionHeader does the shared checks: exactly one magic, then a whole header, then the
 * known version and capacity. locateRegion also asks for the full region to be in the file, which
 * patchStub needs because it overwrites the region in place. locateRegionContents does without
 * that and checks the image's size instead, for a caller that rebuilds the end of the file itself.
 */
#include "pack/stub_patcher.h"

#include <algorithm>
#include <optional>
#include <string>

#include "image/stub_region.h"
#include "pack/little_endian.h"

namespace selfdoc {
namespace {

std::vector<std::size_t> magicOffsets(std::span<const std::uint8_t> stub) {
    std::vector<std::size_t> offsets;
    auto from = stub.begin();
    while (true) {
        const auto found = std::search(from, stub.end(), kRegionMagic.begin(), kRegionMagic.end());
        if (found == stub.end()) {
            return offsets;
        }
        offsets.push_back(static_cast<std::size_t>(found - stub.begin()));
        // Goes on one byte after the match's start, not after its end, so overlapping matches are
        // counted too.
        from = found + 1;
    }
}

PackError refused(const std::string& why) {
    return notAUsableStub(why);
}

// Answers nullopt when the image fits; a size of exactly kMaxStoredImageSize is still accepted.
std::optional<PackError> imageTooLarge(std::size_t size) {
    if (size <= kMaxStoredImageSize) {
        return std::nullopt;
    }
    return PackError{0, 0,
                     "image of " + std::to_string(size) + " bytes does not fit the region's " +
                         std::to_string(kMaxStoredImageSize)};
}

}  // namespace

PackError notAUsableStub(const std::string& why) {
    // Line and column are 0, as the fault lies in the stub and not at a place in the document.
    return PackError{0, 0, "not a usable viewer stub: " + why};
}

Outcome<std::size_t> locateRegionHeader(std::span<const std::uint8_t> stub) {
    const auto offsets = magicOffsets(stub);
    if (offsets.empty()) {
        return refused("it holds no reserved region");
    }
    // With two matches there is no telling which one the viewer reads, so the stub is refused
    // rather than the first one taken.
    if (offsets.size() > 1) {
        return refused("it holds " + std::to_string(offsets.size()) +
                       " reserved regions, a stub holds exactly one");
    }
    const std::size_t at = offsets.front();
    // Has to come before the two reads below, which take 4 bytes each right after the magic: first
    // the version, then the capacity.
    if (stub.size() - at < kRegionHeaderSize) {
        return refused("its region header is cut short");
    }
    const std::uint32_t version =
        static_cast<std::uint32_t>(readLittle(stub, at + kRegionMagic.size(), 4));
    if (version != kRegionVersion) {
        return refused("its region has format version " + std::to_string(version) +
                       ", this packer knows version " + std::to_string(kRegionVersion));
    }
    const std::uint32_t capacity =
        static_cast<std::uint32_t>(readLittle(stub, at + kRegionMagic.size() + 4, 4));
    // Must be equal, not just large enough: patchStub clears kRegionCapacity bytes, whatever the
    // stub itself says.
    if (capacity != kRegionCapacity) {
        return refused("its region holds " + std::to_string(capacity) + " bytes, expected " +
                       std::to_string(kRegionCapacity));
    }
    return at;
}

Outcome<std::size_t> locateRegionContents(std::span<const std::uint8_t> stub,
                                          std::size_t imageSize) {
    const auto located = locateRegionHeader(stub);
    if (const auto* error = std::get_if<PackError>(&located)) {
        return *error;
    }
    if (const auto error = imageTooLarge(imageSize)) {
        return *error;
    }
    return std::get<std::size_t>(located) + kRegionHeaderSize;
}

Outcome<std::size_t> locateRegion(std::span<const std::uint8_t> stub) {
    auto located = locateRegionHeader(stub);
    // The subtraction cannot wrap, as the offset was found inside the stub. A refusal from
    // locateRegionHeader has no offset and is passed on as it is.
    if (const auto* at = std::get_if<std::size_t>(&located);
        at != nullptr && stub.size() - *at < kRegionSize) {
        return refused("its region runs past the end of the file");
    }
    return located;
}

Outcome<std::vector<std::uint8_t>> patchStub(std::span<const std::uint8_t> stub,
                                             const TitleText& title,
                                             std::span<const std::uint8_t> image) {
    const auto located = locateRegion(stub);
    if (const auto* error = std::get_if<PackError>(&located)) {
        return *error;
    }
    // The copies below test no bounds themselves, so an image that is too large has to be refused
    // before them.
    if (const auto error = imageTooLarge(image.size())) {
        return *error;
    }
    std::vector<std::uint8_t> patched(stub.begin(), stub.end());
    const auto contents = patched.begin() + static_cast<std::ptrdiff_t>(
                                                std::get<std::size_t>(located) + kRegionHeaderSize);
    // Clears the whole region first, so that nothing the stub held there remains behind a shorter
    // image.
    std::fill(contents, contents + static_cast<std::ptrdiff_t>(kRegionCapacity), 0);
    // The image starts right where the title ends, the same order that patchPeStub appends them
    // in. The patched program is as long as the stub.
    const auto imageStart = std::copy(title.begin(), title.end(), contents);
    std::copy(image.begin(), image.end(), imageStart);
    return patched;
}

}  // namespace selfdoc
