// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal or --text asks for
// it; --help and --version answer on standard output. Built without exceptions and without
// a C library (src/runtime): nothing here throws, and an allocation that fails ends the
// program, the terminal restored by the crash handler.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "image/document_image.h"
#include "image/program_options.h"
#include "image/stub_region.h"
#include "pc/write_all.h"
#include "terminal/dos_files.h"
#include "terminal/plain_text_output.h"
#include "terminal/terminal.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_profile.h"
#include "viewer/command_loop.h"
#include "viewer/key_help.h"

namespace {

int answer(const std::string& text) {
    return selfdoc::writeAll(STDOUT_FILENO, text.data(), text.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    const std::uint8_t* title = selfdocRegion + kRegionHeaderSize;
    const DocumentImage image({title + kRegionTitleSize, kMaxImageSize});
    const std::string_view program = argc > 0 && argv[0] != nullptr ? argv[0] : "selfdoc";
    const ProgramMode mode = programMode(argc, argv);
    if (mode == ProgramMode::Version) {
        return answer(versionText(program, SELFDOC_VERSION));
    }
    if (image.indexCount() < 1) {
        constexpr std::string_view kNoDocument =
            "selfdoc: this viewer holds no document; make one with selfdoc-pack\n";
        [[maybe_unused]] const ssize_t n =
            ::write(STDERR_FILENO, kNoDocument.data(), kNoDocument.size());
        return 1;
    }
    if (mode == ProgramMode::Help) {
        return answer(helpText(program, title, kKeyList));
    }
    if (mode == ProgramMode::Text) {
        return emitPlainText(image);
    }
    const TerminalProfile profile = terminalProfile(processEnvironment());
    if (!::isatty(STDOUT_FILENO) || !profile.fullScreen) {
        return emitPlainText(image);
    }
    Terminal terminal;
    if (!terminal.open()) {
        return emitPlainText(image);
    }
    terminal.enter();
    TerminalConsole console(terminal, profile.colours, profile.glyphs, profile.sequences);
    // Whatever was printed to may have been the terminal itself.
    DosFiles files(title,
                   {[](void* c) { static_cast<TerminalConsole*>(c)->repaintInFull(); }, &console});
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    terminal.leave();
    return 0;
}
