// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal. Built without
// exceptions and without a C library (src/runtime): nothing here throws, and an allocation
// that fails ends the program, the terminal restored by the crash handler.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "image/document_image.h"
#include "image/stub_region.h"
#include "terminal/dos_files.h"
#include "terminal/plain_text_output.h"
#include "terminal/terminal.h"
#include "terminal/terminal_console.h"
#include "viewer/command_loop.h"

int main() {
    using namespace selfdoc;
    const std::uint8_t* title = selfdocRegion + kRegionHeaderSize;
    const DocumentImage image({title + kRegionTitleSize, kMaxImageSize});
    if (image.indexCount() < 1) {
        constexpr std::string_view kNoDocument =
            "selfdoc: this viewer holds no document; make one with selfdoc-pack\n";
        [[maybe_unused]] const ssize_t n =
            ::write(STDERR_FILENO, kNoDocument.data(), kNoDocument.size());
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
    terminal.enter();
    TerminalConsole console(terminal, colourDepthFrom(std::getenv("COLORTERM")));
    DosFiles files(title);
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    terminal.leave();
    return 0;
}
