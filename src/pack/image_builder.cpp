/*
 * Walks a stored text line by line against the format's limits and lays out the image only when
 * the whole text has passed. An error gives the place of the crossing, and its message the full
 * figure beside the limit.
 */
#include "pack/image_builder.h"

#include <algorithm>
#include <string>

#include "image/document_image.h"
#include "pc/pc_keys.h"

namespace selfdoc {
namespace {

std::string overLimit(const char* what, std::size_t figure, std::size_t limit, const char* unit) {
    return std::string(what) + ": " + std::to_string(figure) + unit + ", the limit is " +
           std::to_string(limit) + unit;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> buildImage(std::span<const std::uint8_t> storedText) {
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(storedText.begin(), storedText.end(), kCarriageReturn));
    std::size_t start = 0;
    // An empty text skips the loop and goes straight to layoutImage.
    for (std::size_t line = 1; start < storedText.size(); ++line) {
        const auto cr = std::find(storedText.begin() + static_cast<std::ptrdiff_t>(start),
                                  storedText.end(), kCarriageReturn);
        const std::size_t length = static_cast<std::size_t>(cr - storedText.begin()) - start;
        if (line > kMaxLineCount) {
            return PackError{line, 1, overLimit("too many lines", lineCount, kMaxLineCount, "")};
        }
        // Columns on this line where each limit is crossed; the nearer one is reported.
        const std::size_t textOverColumn = kMaxDocumentLength + 1 - start;
        const std::size_t lineOverColumn = kMaxLineLength + 1;
        // The 2 counts the CR LF. Earlier lines passed this test, so start is within the limit and
        // textOverColumn cannot wrap: with a limit of 100 and start 90, it is 11, the text's 101st
        // byte.
        const bool textOver = start + length + 2 > kMaxDocumentLength;
        const bool lineOver = length > kMaxLineLength;
        if (textOver && (!lineOver || textOverColumn <= lineOverColumn)) {
            return PackError{
                line, textOverColumn,
                overLimit("text too long", storedText.size(), kMaxDocumentLength, " bytes")};
        }
        if (lineOver) {
            return PackError{line, lineOverColumn,
                             overLimit("line too long", length, kMaxLineLength, " bytes")};
        }
        start += length + 2;
    }
    return layoutImage(storedText);
}

}  // namespace selfdoc
