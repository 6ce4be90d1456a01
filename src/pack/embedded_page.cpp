#include "pack/embedded_page.h"

// Defined by the generated page_blobs.S: the page template and the viewer module, or two
// empty blobs in a build without Emscripten.
extern "C" const unsigned char selfdocPageTemplateBegin[];
extern "C" const unsigned char selfdocPageTemplateEnd[];
extern "C" const unsigned char selfdocWebStubBegin[];
extern "C" const unsigned char selfdocWebStubEnd[];

namespace selfdoc {

std::string_view pageTemplate() {
    return {reinterpret_cast<const char*>(selfdocPageTemplateBegin),
            static_cast<std::size_t>(selfdocPageTemplateEnd - selfdocPageTemplateBegin)};
}

std::span<const std::uint8_t> moduleStub() {
    return {selfdocWebStubBegin, static_cast<std::size_t>(selfdocWebStubEnd - selfdocWebStubBegin)};
}

}  // namespace selfdoc
