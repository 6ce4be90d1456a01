/*
 * Builds a browser page from two blobs linked into the program, the page template and the viewer
 * module. Each is known only by its begin and end symbols. packHtmlPage first makes sure that both
 * have content, then passes views of them, with the title and image, to makeHtmlPage.
 */
#include "web/embedded_page.h"

#include <string_view>

#include "document/html_page.h"

// Defined by the generated page_blobs.S: the page template and the viewer module, or two
// empty blobs in a build without Emscripten.
extern "C" const unsigned char selfdocPageTemplateBegin[];
extern "C" const unsigned char selfdocPageTemplateEnd[];
extern "C" const unsigned char selfdocWebStubBegin[];
extern "C" const unsigned char selfdocWebStubEnd[];

namespace selfdoc::web {

bool pagesAvailable() {
    // The unary plus turns each array into a pointer, so addresses are compared; equal ones mean
    // an empty blob, and one empty blob is enough for false.
    return +selfdocWebStubEnd != +selfdocWebStubBegin &&
           +selfdocPageTemplateEnd != +selfdocPageTemplateBegin;
}

std::vector<std::uint8_t> packHtmlPage(std::span<const std::uint8_t> title,
                                       std::span<const std::uint8_t> image) {
    if (!pagesAvailable()) {
        throw HtmlPageError(
            "this selfdoc-pack was built without Emscripten and cannot write browser pages");
    }
    // The size is the distance between the symbols, so the template needs no zero byte at its end.
    const std::string_view pageTemplate(reinterpret_cast<const char*>(selfdocPageTemplateBegin),
                                        static_cast<std::size_t>(selfdocPageTemplateEnd -
                                                                 selfdocPageTemplateBegin));
    const std::span<const std::uint8_t> stub(
        selfdocWebStubBegin, static_cast<std::size_t>(selfdocWebStubEnd - selfdocWebStubBegin));
    return makeHtmlPage(pageTemplate, stub, title, image);
}

}  // namespace selfdoc::web
