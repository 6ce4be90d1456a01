/*
 * Checks that layoutImage stores a text with an index of its line starts, and that DocumentImage
 * reads both back.
 */
#include "image/document_image.h"

#include <gtest/gtest.h>

#include <string_view>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// The index is never empty: with no lines it still holds the end entry, so the count is 1 and
// entry 0 is no real line.
TEST(LayoutImage, EmptyTextHasOnlyTheEndEntry) {
    const auto image = layoutImage({});
    EXPECT_EQ(image, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0, 0, 0}));
    const DocumentImage view(image);
    EXPECT_EQ(view.indexCount(), 1);
    EXPECT_FALSE(view.isRealLine(0));
}

// The lines take 4, 2 and 5 bytes with their CR LF, so they start at 0, 4 and 6; the fourth entry,
// 11, equals the text's length and marks the end.
TEST(LayoutImage, EntriesAreLineStartsRelativeToTheText) {
    const auto text = bytesOf("ab\r\n\r\nxyz\r\n");
    const auto image = layoutImage(text);
    const DocumentImage view(image);
    EXPECT_EQ(view.documentLength(), 11);
    EXPECT_EQ(view.indexCount(), 4);
    EXPECT_EQ(view.indexOffset(), 11);
    EXPECT_EQ(view.lineStart(0), 0);
    EXPECT_EQ(view.lineStart(1), 4);
    EXPECT_EQ(view.lineStart(2), 6);
    EXPECT_EQ(view.lineStart(3), 11);
    EXPECT_EQ(view.byteAt(6), 'x');
    EXPECT_TRUE(view.isRealLine(2));
    EXPECT_FALSE(view.isRealLine(3));
}

}  // namespace
}  // namespace selfdoc
