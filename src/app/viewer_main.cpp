// Program entry of the viewer: shows the document stored in the program's own region on the
// terminal, or writes it as plain text when the output is not a terminal or --text asks for
// it; --help and --version answer on standard output. Built without exceptions and without
// a C library (src/runtime): nothing here throws, and an allocation that fails ends the
// program, the terminal restored by the crash handler.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/terminal_viewer.h"
#include "base/write_all.h"
#include "image/document_image.h"
#include "image/image_check.h"
#include "image/program_options.h"
#include "image/stub_region.h"
#include "terminal/plain_text_output.h"
#include "viewer/key_help.h"

namespace {

int answer(const std::string& text, std::string_view program, std::string_view what) {
    errno = 0;
    return selfdoc::writeAll(STDOUT_FILENO, text.data(), text.size())
               ? 0
               : selfdoc::endAfterFailedWrite(program, what);
}

// Says on standard error, under the program's own name, why it shows nothing; answers 1.
int refuse(std::string_view program, std::string_view why) {
    std::string message(selfdoc::ownName(program));
    message += ": ";
    message += why;
    message += '\n';
    selfdoc::writeAll(STDERR_FILENO, message.data(), message.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    const std::string_view program = argc > 0 && argv[0] != nullptr ? argv[0] : "selfdoc";
    const ProgramMode mode = programMode(argc, argv);
    if (mode == ProgramMode::Version) {
        return answer(versionText(program, SELFDOC_VERSION), program, "version");
    }
    // The stub's loader inflated the image already (code_loader.cpp); a packed word left
    // standing says it could not.
    const bool unpacked = regionPackedSize(selfdocRegion) == 0;
    if (!unpacked) {
        return refuse(program, "this program's document is damaged");
    }
    const auto [title, image] = ownDocument();
    if (const char* damage = imageDamage(image); damage != nullptr) {
        return refuse(program, std::string("this program is damaged: ") + damage);
    }
    if (image.indexCount() < 1) {
        return refuse(program, "this viewer holds no document; make one with selfdoc-pack");
    }
    if (mode == ProgramMode::Help) {
        return answer(helpText(program, title, kKeyList), program, "help");
    }
    if (mode == ProgramMode::Text) {
        return emitPlainText(image, program);
    }
    return showOnTerminal(image, title, program);
}
