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
EM_JS(void, pageEnded, (), {
    Module.selfdocEnded();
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
    runViewer(viewer);
    console.present();
    pageEnded();
    return 0;
}
