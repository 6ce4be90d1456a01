// Program entry of the viewer: shows the document stored in the program's own region.
#include <cstdio>

#include "document/document_image.h"
#include "document/stub_region.h"
#include "platform/scripted_console.h"
#include "viewer/command_loop.h"

namespace {

class NoFiles : public selfdoc::FileServices {
public:
    std::optional<Handle> createFile(const std::uint8_t*) override { return std::nullopt; }
    std::optional<Handle> openFile(const std::uint8_t*) override { return std::nullopt; }
    void write(Handle, const std::uint8_t*, std::uint16_t) override {}
    void close(Handle) override {}
};

}  // namespace

int main() {
    using namespace selfdoc;
    const std::uint8_t* title = selfdocRegion + kRegionHeaderSize;
    const DocumentImage image({title + kRegionTitleSize, kMaxImageSize});
    if (image.indexCount() < 1) {
        std::fputs("selfdoc: this viewer holds no document; make one with selfdoc-pack\n", stderr);
        return 1;
    }
    ScriptedConsole console({});
    NoFiles files;
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    return 0;
}
