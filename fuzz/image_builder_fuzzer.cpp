// The packer's image builder (text conversion, limits, layout) on arbitrary bytes.
//
// Input: byte 0 holds the options (bit 0: cp437 rather than utf-8, bit 1: keep tabs,
// bit 2: repeat the document), byte 1 the repeat count less one when bit 2 is set, the rest
// is the document. Repeating lets short inputs reach the limits of the stored format.
//
// Properties:
//   - the answer is a rejection with a message and a sane place, or an image that holds
//     every invariant of the stored format: header words consistent with the image's size,
//     entry 0 = 0, each entry k+1 = entry k + length of line k + 2 (so strictly rising), the
//     end entry equal to documentLength and to indexOffset, CR LF as line ends and nowhere
//     else, at most 65,535 bytes of text, 32,767 index entries and 32,767 bytes a line;
//   - cp437: the answer is the one an independent conversion gives (the input with LF and
//     CR LF made CR LF, tabs expanded unless kept, a lone CR or a NUL refused at its place,
//     the limits enforced), and an image's text is exactly that conversion;
//   - utf-8: an image's text, each byte read back as its glyph, is the input with line ends
//     normalized and tabs expanded (or kept, each then the glyph of 0x09); an input of
//     printable ASCII, tabs and line ends is converted as in cp437.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/utf8_encoder.h"
#include "fuzz_check.h"
#include "image/document_image.h"
#include "pack/character_decoding.h"
#include "pack/image_builder.h"
#include "pack/packer.h"
#include "pc/cp437.h"

namespace {

using selfdoc::ConversionOptions;
using selfdoc::Encoding;
using selfdoc::PackError;
using Bytes = std::vector<std::uint8_t>;
using Outcome = selfdoc::Outcome<Bytes>;

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kTab = 0x09;
constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kMaxRawSize = 3 * 65536;

std::uint16_t wordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::size_t lineEnds(std::span<const std::uint8_t> raw) {
    return static_cast<std::size_t>(std::count(raw.begin(), raw.end(), kLf));
}

// Checks every invariant of the image and answers its text.
Bytes checkImage(const Bytes& image) {
    FUZZ_CHECK(image.size() >= selfdoc::kImageHeaderSize);
    const std::size_t length = wordAt(image, 0);
    const auto indexCount = static_cast<std::int16_t>(wordAt(image, 2));
    const std::size_t indexOffset = wordAt(image, 4);
    FUZZ_CHECK(indexCount >= 1);
    FUZZ_CHECK(indexCount <= selfdoc::kMaxIndexCount);
    FUZZ_CHECK(length <= selfdoc::kMaxDocumentLength);
    FUZZ_CHECK(image.size() ==
               selfdoc::kImageHeaderSize + length + 2 * static_cast<std::size_t>(indexCount));
    FUZZ_CHECK(indexOffset == length);
    const Bytes text(
        image.begin() + selfdoc::kImageHeaderSize,
        image.begin() + static_cast<std::ptrdiff_t>(selfdoc::kImageHeaderSize + length));
    auto entry = [&](int k) {
        return wordAt(image,
                      selfdoc::kImageHeaderSize + indexOffset + 2 * static_cast<std::size_t>(k));
    };
    FUZZ_CHECK(entry(0) == 0);
    for (int k = 0; k + 1 < indexCount; ++k) {
        const std::size_t start = entry(k);
        FUZZ_CHECK(start < length);
        std::size_t end = start;
        while (end < length && text[end] != kCr) {
            FUZZ_CHECK(text[end] != kLf);
            ++end;
        }
        FUZZ_CHECK(end + 1 < length && text[end + 1] == kLf);
        FUZZ_CHECK(end - start <= selfdoc::kMaxLineLength);
        FUZZ_CHECK(entry(k + 1) == end + 2);
    }
    FUZZ_CHECK(entry(indexCount - 1) == length);
    return text;
}

void checkRejection(const PackError& error, std::span<const std::uint8_t> raw) {
    FUZZ_CHECK(!error.message.empty());
    FUZZ_CHECK((error.line == 0) == (error.column == 0));
    FUZZ_CHECK(error.line <= lineEnds(raw) + 1);
}

struct Expected {
    std::optional<Bytes> text;  // nothing: refused
    std::size_t line = 0;       // place of a refused byte (0 for a limit)
    std::size_t column = 0;
};

// The stored text of a cp437 document, made without the packer's code.
Expected convertCp437(std::span<const std::uint8_t> raw, bool keepTabs) {
    Bytes text;
    std::size_t lineStart = 0;
    std::size_t line = 1;
    std::size_t column = 1;
    std::optional<Expected> firstFault;
    auto endLine = [&] {
        text.push_back(kCr);
        text.push_back(kLf);
        lineStart = text.size();
        ++line;
        column = 1;
    };
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const std::uint8_t byte = raw[at];
        if (byte == kLf) {
            endLine();
        } else if (byte == kCr && at + 1 < raw.size() && raw[at + 1] == kLf) {
            endLine();
            ++at;
        } else if (byte == kCr) {
            // A lone CR is reported and the reading goes on, so a later NUL can still
            // make the file binary.
            if (!firstFault) {
                firstFault = Expected{std::nullopt, line, column};
            }
            ++column;
        } else if (byte == 0x00) {
            // A NUL ends the reading; in a file that is not UTF-16 or UTF-32 it is the one
            // error, since a binary file's other bytes are no mistakes of a text.
            const std::string likely = selfdoc::likelyEncoding(raw);
            if (firstFault && (likely == "utf-16" || likely == "utf-32")) {
                return *firstFault;
            }
            return {std::nullopt, line, column};
        } else if (byte == kTab && !keepTabs) {
            text.insert(text.end(), kTabWidth - (text.size() - lineStart) % kTabWidth, ' ');
            ++column;
        } else {
            text.push_back(byte);
            ++column;
        }
    }
    if (firstFault) {
        return *firstFault;
    }
    if (text.size() != lineStart) {
        endLine();
    }
    // The limits of the stored format.
    bool within = text.size() <= selfdoc::kMaxDocumentLength;
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCr) {
            within = within && i - start <= selfdoc::kMaxLineLength;
            ++lines;
            start = i + 2;
        }
    }
    within = within && lines + 1 <= static_cast<std::size_t>(selfdoc::kMaxIndexCount);
    if (!within) {
        return {std::nullopt, 0, 0};
    }
    return {std::move(text), 0, 0};
}

// A stored text read back as UTF-8: each byte its glyph, each CR LF a "\n".
std::string glyphsOf(const Bytes& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCr) {
            out += '\n';
            ++i;
        } else {
            selfdoc::appendUtf8(out, selfdoc::cp437::codePoint(text[i]));
        }
    }
    return out;
}

// What an accepted UTF-8 input must read back as: without its byte order mark, "\n" for
// each line end, the last line ended, tabs expanded to the next multiple of 8 characters or
// kept as the glyph of 0x09.
std::string expectedGlyphs(std::span<const std::uint8_t> raw, bool keepTabs) {
    std::size_t at = 0;
    if (raw.size() >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF) {
        at = 3;
    }
    std::string out;
    std::size_t column = 0;  // characters on the line so far
    bool lineOpen = false;
    for (; at < raw.size(); ++at) {
        const std::uint8_t byte = raw[at];
        if (byte == kCr && at + 1 < raw.size() && raw[at + 1] == kLf) {
            continue;  // the LF ends the line
        }
        if (byte == kLf) {
            out += '\n';
            column = 0;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        if (byte == kTab && !keepTabs) {
            const std::size_t spaces = kTabWidth - column % kTabWidth;
            out.append(spaces, ' ');
            column += spaces;
        } else if (byte == kTab) {
            selfdoc::appendUtf8(out, selfdoc::cp437::codePoint(kTab));
            ++column;
        } else {
            out += static_cast<char>(byte);
            if ((byte & 0xC0) != 0x80) {
                ++column;
            }
        }
    }
    if (lineOpen) {
        out += '\n';
    }
    return out;
}

bool plainAscii(std::span<const std::uint8_t> raw) {
    return std::all_of(raw.begin(), raw.end(), [](std::uint8_t b) {
        return (b >= 0x20 && b < 0x7F) || b == kTab || b == kLf || b == kCr;
    });
}

// The image the packer prepares from `raw`, or the first error it finds in it.
Outcome preparedImage(const Bytes& raw, const ConversionOptions& options) {
    selfdoc::PackRequest request;
    request.title = "Title";
    request.conversion = options;
    auto prepared = selfdoc::prepareDocument(request, raw);
    if (auto* errors = std::get_if<selfdoc::PackErrors>(&prepared)) {
        return std::move(errors->front());
    }
    return std::move(std::get<selfdoc::PreparedDocument>(prepared).image);
}

const Bytes* imageOf(const Outcome& outcome) {
    return std::get_if<Bytes>(&outcome);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool cp437 = data[0] & 1;
    const bool keepTabs = data[0] & 2;
    const std::size_t repeat = (data[0] & 4) ? 1 + data[1] : 1;
    const std::span<const std::uint8_t> document(data + 2, size - 2);
    Bytes raw;
    for (std::size_t r = 0; r < repeat && raw.size() + document.size() <= kMaxRawSize; ++r) {
        raw.insert(raw.end(), document.begin(), document.end());
    }
    const ConversionOptions options{cp437 ? Encoding::Cp437 : Encoding::Utf8, keepTabs};

    const Outcome outcome = preparedImage(raw, options);
    std::optional<Bytes> text;
    if (const Bytes* image = imageOf(outcome)) {
        text = checkImage(*image);
    } else {
        checkRejection(std::get<PackError>(outcome), raw);
    }

    if (cp437) {
        const Expected expected = convertCp437(raw, keepTabs);
        FUZZ_CHECK(text == expected.text);
        if (!expected.text && expected.line != 0) {
            const PackError& error = std::get<PackError>(outcome);
            FUZZ_CHECK(error.line == expected.line && error.column == expected.column);
        }
    } else {
        // A UTF-16 or UTF-32 byte order mark makes the file that encoding, whose reading
        // the text conversion target checks.
        if (text && !selfdoc::unicodeByteOrderMark(raw)) {
            FUZZ_CHECK(glyphsOf(*text) == expectedGlyphs(raw, keepTabs));
        }
        if (plainAscii(raw)) {
            const Outcome asCp437 = preparedImage(raw, {Encoding::Cp437, keepTabs});
            FUZZ_CHECK(imageOf(asCp437) != nullptr
                           ? imageOf(outcome) != nullptr && *imageOf(asCp437) == *imageOf(outcome)
                           : imageOf(outcome) == nullptr);
        }
    }
    return 0;
}
