// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "document/document_image.h"
#include "document/stub_region.h"
#include "platform/dos_files.h"
#include "platform/plain_text_output.h"
#include "platform/terminal.h"
#include "platform/terminal_console.h"
#include "viewer/command_loop.h"

int main() {
    using namespace selfdoc;
    const std::uint8_t* title = selfdocRegion + kRegionHeaderSize;
    const DocumentImage image({title + kRegionTitleSize, kMaxImageSize});
    if (image.indexCount() < 1) {
        std::fputs("selfdoc: this viewer holds no document; make one with selfdoc-pack\n", stderr);
        return 1;
    }
    if (!::isatty(STDOUT_FILENO)) {
        writePlainText(image, STDOUT_FILENO);
        return 0;
    }
    Terminal terminal;
    if (!terminal.open()) {
        writePlainText(image, STDOUT_FILENO);
        return 0;
    }
    try {
        terminal.enter();
        TerminalConsole console(terminal, colourDepthFrom(std::getenv("COLORTERM")));
        DosFiles files(title);
        Viewer viewer(image, title, console, files);
        runViewer(viewer);
    } catch (const std::exception& e) {
        terminal.leave();
        std::fprintf(stderr, "selfdoc: %s\n", e.what());
        return 1;
    }
    terminal.leave();
    return 0;
}
