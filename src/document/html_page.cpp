/*
 * Builds an HTML page by patching a title and a document image into the reserved region of a
 * viewer module, then putting the escaped title and the module's Base64 text into a page template.
 * The region is found by its magic bytes and confirmed by version and capacity. Wrong sizes,
 * regions or placeholders throw HtmlPageError. makeHtmlPage patches copies, so the stub and
 * template passed in stay unchanged.
 */
#include "document/html_page.h"

#include <algorithm>
#include <string>

#include "document/stub_region.h"
#include "platform/cp437.h"

namespace selfdoc {
namespace {

// Assembles the value lowest byte first, whatever the machine's byte order or the alignment of
// `at`: 01 02 00 00 gives 0x0201.
std::uint32_t word32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The title as the page's <title>: the glyphs of bytes 1 to 78, trailing blanks dropped,
// with the characters HTML gives a meaning escaped.
std::string titleHtml(std::span<const std::uint8_t> title) {
    std::string text;
    // An empty span ends the loop at once; comparing with size() - 1 would wrap.
    for (std::size_t i = 1; i + 1 < title.size(); ++i) {
        const std::uint8_t b = title[i];
        switch (b) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '"': text += "&quot;"; break;
            default: text += cp437::utf8Glyph(b); break;
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

void replaceOnce(std::string& page, std::string_view placeholder, std::string_view by) {
    const std::size_t at = page.find(placeholder);
    // Both checks run before the page is touched, so a missing or repeated placeholder leaves it
    // as it was.
    if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos) {
        throw HtmlPageError("the page template must hold " + std::string(placeholder) +
                            " exactly once");
    }
    page.replace(at, placeholder.size(), by);
}

}  // namespace

void fillRegion(std::span<std::uint8_t> stub, std::span<const std::uint8_t> title,
                std::span<const std::uint8_t> image) {
    if (title.size() != kRegionTitleSize) {
        throw HtmlPageError("the stored title must be 80 bytes");
    }
    if (image.size() > kMaxImageSize) {
        throw HtmlPageError("the document image is larger than the viewer's region");
    }
    std::uint8_t* region = nullptr;
    for (auto it = stub.begin();; ++it) {
        it = std::search(it, stub.end(), kRegionMagic.begin(), kRegionMagic.end());
        if (it == stub.end()) {
            break;
        }
        const std::size_t at = static_cast<std::size_t>(it - stub.begin());
        // Matches come in ascending order, so once one has too little room behind it, no later one
        // can fit.
        if (stub.size() - at < kRegionSize) {
            break;
        }
        const std::uint8_t* header = stub.data() + at;
        if (word32(header + 8) != kRegionVersion || word32(header + 12) != kRegionCapacity) {
            // The loop's ++it resumes one byte further on, so a chance occurrence of the magic is
            // passed over.
            continue;
        }
        if (region != nullptr) {
            throw HtmlPageError("the viewer stub holds more than one reserved region");
        }
        region = stub.data() + at;
    }
    if (region == nullptr) {
        throw HtmlPageError("the viewer stub holds no reserved region of this version");
    }
    // Nothing is written until the whole scan has succeeded, so a throw leaves the stub unchanged.
    // Bytes behind a shorter image keep what the stub held.
    std::copy(title.begin(), title.end(), region + kRegionHeaderSize);
    std::copy(image.begin(), image.end(), region + kRegionHeaderSize + kRegionTitleSize);
}

std::vector<std::uint8_t> makeHtmlPage(std::string_view pageTemplate,
                                       std::span<const std::uint8_t> moduleStub,
                                       std::span<const std::uint8_t> title,
                                       std::span<const std::uint8_t> image) {
    std::vector<std::uint8_t> module(moduleStub.begin(), moduleStub.end());
    fillRegion(module, title, image);
    std::string page(pageTemplate);
    replaceOnce(page, kPageTitlePlaceholder, titleHtml(title));
    replaceOnce(page, kPageModulePlaceholder, base64(module));
    return {page.begin(), page.end()};
}

std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits for each three bytes begun: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        // Missing bytes count as zero bits: the single byte 4D gives 0x4D0000, digits 19 and 16,
        // hence "TQ==".
        const std::uint32_t v = bytes[i] << 16 | (two ? bytes[i + 1] << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += two ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace selfdoc
