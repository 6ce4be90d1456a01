// Program entry of the Windows viewer, linked without a C runtime: shows the document stored
// in the program's own region in the console, or writes it as plain UTF-8 text when the
// output is not a console or --text asks for it (status 1 and the reason when that fails, as
// on Unix); --help and --version answer on standard output. Ends with ExitProcess, as a
// program without a runtime must.
#include <windows.h>

#include "image/document_image.h"
#include "image/program_options.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "pc/file_error.h"
#include "viewer/command_loop.h"
#include "viewer/key_help.h"
#include "windows/command_line.h"
#include "windows/plain_text_writer.h"
#include "windows/system_errors.h"
#include "windows/win32_console_host.h"
#include "windows/win32_file_calls.h"
#include "windows/windows_console.h"
#include "windows/windows_files.h"

namespace {

void writeError(const char* text) {
    DWORD written = 0;
    DWORD length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, length, &written, nullptr);
}

// Writes an answer that `emitAnswer` gives in pieces; the status to end with.
template <typename EmitAnswer>
UINT answer(EmitAnswer&& emitAnswer) {
    selfdoc::Utf8Writer writer(GetStdHandle(STD_OUTPUT_HANDLE));
    emitAnswer([&writer](std::string_view piece) { writer.write(piece); });
    return writer.finish() ? 0 : 1;
}

[[noreturn]] void writeText(const selfdoc::DocumentImage& image) {
    using namespace selfdoc;
    if (!writePlainText(image, GetStdHandle(STD_OUTPUT_HANDLE))) {
        const FileError reason = fileErrorFromSystemCode(GetLastError());
        writeError("selfdoc: cannot write the text: ");
        writeError(fileErrorText(reason == FileError::Other ? FileError::ShortWrite : reason));
        writeError("\n");
        ExitProcess(1);
    }
    ExitProcess(0);
}

}  // namespace

extern "C" [[noreturn]] void selfdocStart() {
    using namespace selfdoc;
    const CommandLineArguments arguments(reinterpret_cast<const char16_t*>(GetCommandLineW()));
    const std::string_view program = arguments.count() > 0 ? arguments.values()[0] : "selfdoc";
    const ProgramMode mode = programMode(arguments.count(), arguments.values());
    if (mode == ProgramMode::Version) {
        ExitProcess(answer([&](auto emit) { emitVersion(program, SELFDOC_VERSION, emit); }));
    }
    if (!unpackRegionImage(selfdocRegion)) {
        writeError("selfdoc: this program's document is damaged\n");
        ExitProcess(1);
    }
    const auto [title, image] = ownDocument();
    if (image.indexCount() < 1) {
        writeError("selfdoc: this viewer holds no document; make one with selfdoc-pack\n");
        ExitProcess(1);
    }
    if (mode == ProgramMode::Help) {
        ExitProcess(answer([&](auto emit) { emitHelp(program, title, kKeyList, emit); }));
    }
    Win32ConsoleHost host;
    if (mode == ProgramMode::Text || !host.open()) {
        writeText(image);
    }
    host.enter();
    WindowsConsole console(host);
    Win32FileCalls calls;
    WindowsFiles files(calls, title);
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    host.leave();
    ExitProcess(0);
}
