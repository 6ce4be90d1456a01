// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "image/document_image.h"
#include "image/stub_region.h"
#include "terminal/dos_files.h"
#include "terminal/plain_text_output.h"
#include "terminal/terminal.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_profile.h"
#include "viewer/command_loop.h"

int main() {
    using namespace selfdoc;
    const std::uint8_t* title = selfdocRegion + kRegionHeaderSize;
    const DocumentImage image({title + kRegionTitleSize, kMaxImageSize});
    if (image.indexCount() < 1) {
        std::fputs("selfdoc: this viewer holds no document; make one with selfdoc-pack\n", stderr);
        return 1;
    }
    const TerminalProfile profile = terminalProfile(processEnvironment());
    if (!::isatty(STDOUT_FILENO) || !profile.fullScreen) {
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
        TerminalConsole console(terminal, profile.colours, profile.glyphs);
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
