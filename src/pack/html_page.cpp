#include "pack/html_page.h"

#include <optional>

#include "pack/output_file.h"
#include "pack/stub_patcher.h"
#include "pc/cp437.h"

namespace selfdoc {
namespace {

// The title as the page's <title>: the glyphs of bytes 1 to 78 with the blanks around the
// centred title dropped, and the characters HTML gives a meaning escaped.
std::string titleHtml(const TitleText& title) {
    std::string text;
    for (std::size_t i = 1; i + 1 < title.size(); ++i) {
        switch (const std::uint8_t b = title[i]) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            default:
                text += cp437::utf8Glyph(b);
                break;
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<PackError> replaceOnce(std::string& page, std::string_view placeholder,
                                     std::string_view by) {
    const std::size_t at = page.find(placeholder);
    if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos) {
        return PackError{
            0, 0, "the page template must hold " + std::string(placeholder) + " exactly once"};
    }
    page.replace(at, placeholder.size(), by);
    return std::nullopt;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> makeHtmlPage(std::string_view pageTemplate,
                                                std::span<const std::uint8_t> module,
                                                const TitleText& title) {
    std::string page(pageTemplate);
    for (auto failure : {replaceOnce(page, kPageTitlePlaceholder, titleHtml(title)),
                         replaceOnce(page, kPageModulePlaceholder, base64(module))}) {
        if (failure) {
            return *failure;
        }
    }
    return std::vector<std::uint8_t>(page.begin(), page.end());
}

int packHtmlDocument(const PackRequest& request, std::string_view pageTemplate,
                     std::span<const std::uint8_t> moduleStub, std::ostream& errors) {
    const auto prepared = prepareDocument(request, errors);
    if (!prepared) {
        return kExitRejected;
    }
    const auto module = patchStub(moduleStub, prepared->title, prepared->image);
    if (const auto* error = std::get_if<PackError>(&module)) {
        return reportRejection(errors, "built-in browser viewer", *error);
    }
    const auto page =
        makeHtmlPage(pageTemplate, std::get<std::vector<std::uint8_t>>(module), prepared->title);
    if (const auto* error = std::get_if<PackError>(&page)) {
        return reportRejection(errors, "built-in page template", *error);
    }
    if (auto failure = writeOutputFile(request.outputPath,
                                       std::get<std::vector<std::uint8_t>>(page), kPageMode)) {
        return reportRejection(errors, request.outputPath, PackError{0, 0, *failure});
    }
    return kExitPacked;
}

std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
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
        const std::uint32_t v = bytes[i] << 16 | (two ? bytes[i + 1] << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += two ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace selfdoc
