/*
 * Collects a document's plain text pieces, in order, into one string.
 */
#include "image/plain_text.h"

namespace selfdoc {

std::string plainText(const DocumentImage& image) {
    std::string out;
    forEachPlainTextPiece(image, [&](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace selfdoc
