// The program's start-up check of its image, on images damaged at random.
//
// Input: bit 0 of byte 0 chooses whether the rest is an image as it is, or a document whose
// image is laid out and then has the input's next bytes as (position, value) pairs written
// over it, as a changed program file would; what is not given of the image area is zero.
//
// Properties:
//   - the check answers whole or a reason, and never reads outside the image area (it sits in
//     a heap block of exactly that size, so ASan reports a read past it);
//   - an image laid out from a stored text is whole;
//   - every image it calls whole is read in full as the plain text (every line, every
//     escape) without a read past the area, and gives one text line per index line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "image/document_image.h"
#include "image/image_check.h"
#include "image/plain_text.h"

namespace {

// A stored text from arbitrary bytes: CR and LF only as CR LF line ends.
std::vector<std::uint8_t> storedText(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> text;
    for (const std::uint8_t b : bytes) {
        if (b == 0x0A) {
            text.push_back(0x0D);
            text.push_back(0x0A);
        } else if (b != 0x0D) {
            text.push_back(b);
        }
    }
    if (!text.empty() && text.back() != 0x0A) {
        text.push_back(0x0D);
        text.push_back(0x0A);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > selfdoc::kMaxImageSize) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    // One area for the whole run, of exactly the image area's size; only what the last input
    // wrote is made zero again (a fresh 128 KB a run was most of the target's time).
    static const auto area = std::make_unique<std::uint8_t[]>(selfdoc::kMaxImageSize);
    static std::size_t used = selfdoc::kMaxImageSize;
    std::fill(area.get(), area.get() + used, 0);
    used = std::min(selfdoc::kMaxImageSize, rest.size() + 8);
    if ((data[0] & 1) == 0) {
        std::copy(rest.begin(), rest.end(), area.get());
    } else {
        // The first half is the document, the second the changes.
        const std::size_t half = rest.size() / 2;
        const std::vector<std::uint8_t> image =
            selfdoc::layoutImage(storedText(rest.subspan(0, half)));
        if (image.size() > selfdoc::kMaxImageSize) {
            return 0;
        }
        std::copy(image.begin(), image.end(), area.get());
        used = std::min(selfdoc::kMaxImageSize, std::max(used, image.size() + 8));
        FUZZ_CHECK(selfdoc::imageDamage(selfdoc::DocumentImage({area.get(), image.size()})) ==
                   nullptr);
        const std::span<const std::uint8_t> changes = rest.subspan(half);
        for (std::size_t i = 0; i + 2 < changes.size(); i += 3) {
            const std::size_t at =
                static_cast<std::size_t>(changes[i] | (changes[i + 1] << 8)) % (image.size() + 8);
            area[at] = changes[i + 2];
        }
    }
    const selfdoc::DocumentImage image({area.get(), selfdoc::kMaxImageSize});
    if (selfdoc::imageDamage(image) != nullptr || image.indexCount() < 1) {
        return 0;
    }
    const std::string text = selfdoc::plainText(image);
    FUZZ_CHECK(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
               static_cast<std::size_t>(image.indexCount() - 1));
    return 0;
}
