/*
 * Turns a prepared document into one HTML page. The writer that pageWriter returns runs three
 * steps: sizedModule patches the viewer module and trims its region, deflateModule compresses the
 * result, and makeHtmlPage puts it into the template as base 85 text beside the escaped title.
 * Each step gives either bytes or a PackError, and the first error ends the run under the name of
 * the built-in part concerned.
 */
#include "pack/html_page.h"

#include <algorithm>
#include <iterator>

#include "image/stub_region.h"
#include "image/title_row.h"
#include "pack/image_packing.h"
#include "pack/module_compression.h"
#include "pack/module_trim.h"
#include "pack/stub_patcher.h"

namespace selfdoc {
namespace {

// The title as the page's <title>: as the title row shows it, with the characters HTML gives
// a meaning escaped.
std::string titleHtml(const TitleText& title) {
    std::string html;
    for (const char c : trimmedTitle(title.data())) {
        // Each character of the title is looked at once, so the '&' of an entity just written is
        // not escaped again.
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
                break;
        }
    }
    return html;
}

// Where `placeholder` stands in `pageTemplate`, which must hold it exactly once.
Outcome<std::size_t> placeOnce(std::string_view pageTemplate, std::string_view placeholder) {
    const std::size_t at = pageTemplate.find(placeholder);
    // The second search starts one past the first hit, so a repeated placeholder is refused
    // instead of being left in the page.
    if (at == std::string_view::npos ||
        pageTemplate.find(placeholder, at + 1) != std::string_view::npos) {
        return PackError{
            0, 0, "the page template must hold " + std::string(placeholder) + " exactly once"};
    }
    return at;
}

// The module patched with the document and carrying of its region only what the document
// uses: the page is as large as the document, not as the largest one.
Outcome<std::vector<std::uint8_t>> sizedModule(std::span<const std::uint8_t> moduleStub,
                                               const PreparedDocument& document) {
    const std::vector<std::uint8_t> stored = plainRegionImage(document.image);
    auto patched = patchStub(moduleStub, document.title, stored);
    if (const auto* error = std::get_if<PackError>(&patched)) {
        return *error;
    }
    const auto& module = std::get<std::vector<std::uint8_t>>(patched);
    // The region is looked up again because patchStub returns the module's bytes, not the place it
    // filled.
    const auto at = locateRegion(module);
    if (const auto* error = std::get_if<PackError>(&at)) {
        return *error;
    }
    // The length kept covers the region header, the title at its full fixed length and stored,
    // which already includes the packed word ahead of the image.
    return trimModuleRegion(module, std::get<std::size_t>(at),
                            kRegionHeaderSize + kTitleLength + stored.size());
}

}  // namespace

Outcome<std::vector<std::uint8_t>> makeHtmlPage(std::string_view pageTemplate,
                                                std::span<const std::uint8_t> module,
                                                const TitleText& title) {
    // Both places are found in the template before anything is put in, so that a title that
    // reads like a placeholder is only text.
    struct Filling {
        std::string_view placeholder;
        std::string text;
        std::size_t at = 0;
    };
    Filling fillings[] = {{kPageTitlePlaceholder, titleHtml(title)},
                          {kPageModulePlaceholder, base85(module)}};
    for (Filling& filling : fillings) {
        const auto at = placeOnce(pageTemplate, filling.placeholder);
        if (const auto* error = std::get_if<PackError>(&at)) {
            return *error;
        }
        filling.at = std::get<std::size_t>(at);
    }
    // The template may hold the placeholders in either order, while the copy below only moves
    // forward.
    std::sort(std::begin(fillings), std::end(fillings),
              [](const Filling& a, const Filling& b) { return a.at < b.at; });
    std::string page;
    std::size_t from = 0;
    // Each turn copies the template up to a placeholder, then the filling, and steps over the
    // placeholder: the 17-character title placeholder at 10 copies characters 0 to 9 and sets from
    // to 27.
    for (const Filling& filling : fillings) {
        page.append(pageTemplate.substr(from, filling.at - from));
        page.append(filling.text);
        from = filling.at + filling.placeholder.size();
    }
    page.append(pageTemplate.substr(from));
    return std::vector<std::uint8_t>(page.begin(), page.end());
}

Writer pageWriter(std::string_view pageTemplate, std::span<const std::uint8_t> moduleStub) {
    return [pageTemplate, moduleStub](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        // Trimming has to come before deflating, since the region can be found and cut only in the
        // uncompressed module.
        auto module = sizedModule(moduleStub, document);
        if (auto* error = std::get_if<PackError>(&module)) {
            return about("built-in browser viewer", std::move(*error));
        }
        auto deflated = deflateModule(std::get<std::vector<std::uint8_t>>(module));
        if (auto* error = std::get_if<PackError>(&deflated)) {
            return about("built-in browser viewer", std::move(*error));
        }
        auto page = makeHtmlPage(pageTemplate, std::get<std::vector<std::uint8_t>>(deflated),
                                 document.title);
        if (auto* error = std::get_if<PackError>(&page)) {
            return about("built-in page template", std::move(*error));
        }
        return WrittenOutput{std::get<std::vector<std::uint8_t>>(std::move(page)), kPageMode};
    };
}

std::string base85(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kBase = 85;
    constexpr std::size_t kGroup = 4;
    std::string out;
    // Room for whole groups, which a short last group does not use up: 10 bytes reserve 15
    // characters and fill 5 + 5 + 3 = 13.
    out.reserve((bytes.size() + kGroup - 1) / kGroup * 5);
    for (std::size_t at = 0; at < bytes.size(); at += kGroup) {
        const std::size_t n = std::min(kGroup, bytes.size() - at);
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < kGroup; ++k) {
            value = value << 8 | (k < n ? bytes[at + k] : 0);
        }
        char digits[5];
        // Division yields the lowest digit first, so the array is filled from its end.
        for (std::size_t k = 5; k-- > 0; value /= kBase) {
            // The two steps skip '<' and '>', and the second must see the result of the first: 19
            // gives ';', 20 gives '=', 21 gives '?' and 84 gives '~'.
            char digit = static_cast<char>('(' + value % kBase);
            digit = static_cast<char>(digit + (digit >= '<'));
            digits[k] = static_cast<char>(digit + (digit >= '>'));
        }
        // A last group of the single byte 0x01 is the number 0x01000000, whose first two digits, 0
        // and 27, are written as "(E".
        out.append(digits, n + 1);
    }
    return out;
}

}  // namespace selfdoc
