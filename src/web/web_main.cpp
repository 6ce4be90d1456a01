// Program entry of the browser viewer: shows the document stored in the module's own region
// on the page, then tells the page that the viewer has ended.
#include <emscripten.h>

#include "image/document_image.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "pc/cp437.h"
#include "viewer/command_loop.h"
#include "web/web_console.h"
#include "web/web_files.h"

// clang-format off
// The view the viewer ended with, topLine | columnOffset << 16; the page gives it back as the
// place to start from when it starts the viewer again (0 the first time).
EM_JS(void, pageEnded, (int place), {
    Module.selfdocEnded(place);
});
EM_JS(int, pageStartPlace, (), {
    return Module.selfdocStartPlace();
});
// clang-format on

// The page builds its glyph table from these: the UTF-8 text that shows `byte`, as on the
// terminal. The page reads the bytes before it asks for the next glyph, so one buffer serves.
extern "C" EMSCRIPTEN_KEEPALIVE const char* selfdocGlyph(int byte) {
    static selfdoc::cp437::Utf8Glyph glyph;
    glyph = selfdoc::cp437::utf8Glyph(static_cast<std::uint8_t>(byte));
    return glyph.bytes;
}
extern "C" EMSCRIPTEN_KEEPALIVE int selfdocGlyphLength(int byte) {
    return static_cast<int>(selfdoc::cp437::utf8Glyph(static_cast<std::uint8_t>(byte)).size());
}

int main() {
    using namespace selfdoc;
    // The page's packer stores the image as it is (the page deflates the whole module).
    const auto [title, image] = ownDocument();
    web::WebConsole console;
    web::WebFiles files;
    Viewer viewer(image, title, console, files);
    // Started again after it ended, the viewer opens where the reader left it.
    const int place = pageStartPlace();
    runViewerAt(viewer, static_cast<std::int16_t>(place & 0xFFFF),
                static_cast<std::int16_t>(place >> 16));
    console.present();
    pageEnded((viewer.view.topLine & 0xFFFF) | viewer.view.columnOffset << 16);
    return 0;
}
