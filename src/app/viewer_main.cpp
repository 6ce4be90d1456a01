// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal or --text asks for
// it; --help and --version answer on standard output. Built without exceptions and without
// a C library (src/runtime): nothing here throws, and an allocation that fails ends the
// program, the terminal restored by the crash handler.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "app/terminal_viewer.h"
#include "base/write_all.h"
#include "image/document_image.h"
#include "image/program_options.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "terminal/plain_text_output.h"
#include "viewer/key_help.h"

namespace {

int answer(const std::string& text) {
    return selfdoc::writeAll(STDOUT_FILENO, text.data(), text.size()) ? 0 : 1;
}

int refuse(std::string_view why) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, why.data(), why.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    const std::string_view program = argc > 0 && argv[0] != nullptr ? argv[0] : "selfdoc";
    const ProgramMode mode = programMode(argc, argv);
    if (mode == ProgramMode::Version) {
        return answer(versionText(program, SELFDOC_VERSION));
    }
    if (!unpackRegionImage(selfdocRegion)) {
        return refuse("selfdoc: this program's document is damaged\n");
    }
    const auto [title, image] = ownDocument();
    if (image.indexCount() < 1) {
        return refuse("selfdoc: this viewer holds no document; make one with selfdoc-pack\n");
    }
    if (mode == ProgramMode::Help) {
        return answer(helpText(program, title, kKeyList));
    }
    if (mode == ProgramMode::Text) {
        return emitPlainText(image);
    }
    return showOnTerminal(image, title);
}
