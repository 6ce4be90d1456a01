#include "image/image_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> imageOf(const std::string& stored) {
    return layoutImage({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
}

// `image` with its header words set to (documentLength, indexCount, indexOffset), in an area
// as large as a program's, zero beyond the image.
std::vector<std::uint8_t> withHeader(std::vector<std::uint8_t> image, std::uint16_t length,
                                     std::uint16_t count, std::uint16_t offset) {
    image.resize(kMaxImageSize);
    const std::uint16_t words[] = {length, count, offset};
    for (int i = 0; i < 3; ++i) {
        image[2 * i] = static_cast<std::uint8_t>(words[i]);
        image[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return image;
}

TEST(ImageCheck, WholeImagesPass) {
    for (const std::string stored : {"", "one\r\n", "a\r\n\r\nlast line\r\n"}) {
        SCOPED_TRACE(stored);
        std::vector<std::uint8_t> image = imageOf(stored);
        image.resize(kMaxImageSize);
        EXPECT_EQ(imageDamage(DocumentImage(image)), nullptr);
    }
    // A stub's region: no document at all, which the program says in its own words.
    const std::vector<std::uint8_t> empty(kMaxImageSize, 0);
    EXPECT_EQ(imageDamage(DocumentImage(empty)), nullptr);
}

// Headers a changed byte of the program file gives: each is refused with its reason, where
// reading the document would run past its text.
TEST(ImageCheck, DamagedHeadersAndIndexesAreRefused) {
    const std::vector<std::uint8_t> good = imageOf("first\r\nsecond\r\n");  // 15 bytes, 3 entries
    struct Case {
        std::uint16_t length, count, offset;
        std::string damage;
    };
    const Case cases[] = {
        {65534, 200, 0, "the line index does not follow the text"},
        {12899, 32767, 12900, "the line index does not follow the text"},
        {32768, 32767, 0, "the line index does not follow the text"},
        {15, 0xFFFF, 15, "the line count is out of range"},
        {0, 0, 15, "the line count is out of range"},
        {15, 3, 14, "the line index does not follow the text"},
        {14, 3, 14, "the line index does not span the text"},
        {15, 2, 15, "the line index does not span the text"},
        {15, 4, 15, "the line index does not span the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.count) + " " +
                     std::to_string(c.offset));
        const std::vector<std::uint8_t> image = withHeader(good, c.length, c.count, c.offset);
        const char* damage = imageDamage(DocumentImage(image));
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(std::string(damage), c.damage);
    }
}

TEST(ImageCheck, DamagedLinesAreRefused) {
    const std::vector<std::uint8_t> good = imageOf("first\r\nsecond\r\n");
    struct Case {
        std::size_t at;  // from the image's first byte
        std::uint8_t byte;
        std::string damage;
    };
    const Case cases[] = {
        {kImageHeaderSize + 5, 'x', "a line does not end with CR LF"},
        {kImageHeaderSize + 14, '\r', "a line does not end with CR LF"},
        {kImageHeaderSize + 15 + 2, 1, "the line index is out of order"},   // line 1 at 1
        {kImageHeaderSize + 15 + 2, 20, "the line index is out of order"},  // past the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        std::vector<std::uint8_t> image = good;
        image.resize(kMaxImageSize);
        image[c.at] = c.byte;
        const char* damage = imageDamage(DocumentImage(image));
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(std::string(damage), c.damage);
    }
}

}  // namespace
}  // namespace selfdoc
