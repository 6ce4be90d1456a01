// Program entry of the Windows viewer, linked without a C runtime: shows the document stored
// in the program's own region in the console, or writes it as plain UTF-8 text when the
// output is not a console or --text asks for it (status 1 and the reason when that fails, as
// on Unix); --help and --version answer on standard output. Ends with ExitProcess, as a
// program without a runtime must.
#include <windows.h>

#include <string>
#include <string_view>

#include "image/document_image.h"
#include "image/image_check.h"
#include "image/program_options.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "pc/file_error.h"
#include "viewer/command_loop.h"
#include "viewer/key_help.h"
#include "windows/command_line.h"
#include "windows/system_errors.h"
#include "windows/win32_console_host.h"
#include "windows/win32_file_calls.h"
#include "windows/win32_plain_text_output.h"
#include "windows/windows_console.h"
#include "windows/windows_files.h"

namespace {

void writeError(std::string_view text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

// The program's own name, as the reader started it, for its messages.
std::string_view ownName(std::string_view program) {
    const std::size_t slash = program.find_last_of("\\/:");
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

// Ends the program after a failed write of `what` to standard output: quietly with status 0
// when the reader has gone (a closed pipe, as `| head` leaves it), else with status 1 and
// the reason in Windows' words.
[[noreturn]] void endAfterFailedWrite(std::string_view program, std::string_view what, DWORD code) {
    using namespace selfdoc;
    const FileError reason =
        code == kTookNothing ? FileError::ShortWrite : fileErrorFromSystemCode(code);
    if (reason == FileError::BrokenPipe) {
        ExitProcess(0);
    }
    std::string message(ownName(program));
    message += ": cannot write the ";
    message += what;
    message += ": ";
    message += code == kTookNothing ? fileErrorText(reason) : systemCodeText(code);
    message += "\n";
    writeError(message);
    ExitProcess(1);
}

// Writes an answer that `emitAnswer` gives in pieces, then ends.
template <typename EmitAnswer>
[[noreturn]] void answer(std::string_view program, std::string_view what, EmitAnswer&& emitAnswer) {
    selfdoc::Utf8Writer writer(GetStdHandle(STD_OUTPUT_HANDLE));
    emitAnswer([&writer](std::string_view piece) { writer.write(piece); });
    if (!writer.finish()) {
        endAfterFailedWrite(program, what, writer.error());
    }
    ExitProcess(0);
}

[[noreturn]] void writeText(std::string_view program, const selfdoc::DocumentImage& image) {
    if (const DWORD code = selfdoc::writePlainText(image, GetStdHandle(STD_OUTPUT_HANDLE));
        code != 0) {
        endAfterFailedWrite(program, "text", code);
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
        answer(program, "version", [&](auto emit) { emitVersion(program, SELFDOC_VERSION, emit); });
    }
    if (!unpackRegionImage(selfdocRegion)) {
        writeError(ownName(program));
        writeError(": this program's document is damaged\n");
        ExitProcess(1);
    }
    const auto [title, image] = ownDocument();
    if (const char* damage = imageDamage(image); damage != nullptr) {
        writeError(ownName(program));
        writeError(": this program is damaged: ");
        writeError(damage);
        writeError("\n");
        ExitProcess(1);
    }
    if (image.indexCount() < 1) {
        writeError(ownName(program));
        writeError(": this viewer holds no document; make one with selfdoc-pack\n");
        ExitProcess(1);
    }
    if (mode == ProgramMode::Help) {
        answer(program, "help", [&](auto emit) { emitHelp(program, title, kKeyList, emit); });
    }
    Win32ConsoleHost host;
    if (mode == ProgramMode::Text || !host.open()) {
        writeText(program, image);
    }
    host.enter();
    WindowsConsole console(host);
    Win32FileCalls calls;
    // Whatever was printed to may have been the console itself (CON).
    WindowsFiles files(
        calls, title,
        {[](void* c) { static_cast<WindowsConsole*>(c)->repaintInFull(); }, &console});
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    host.leave();
    ExitProcess(0);
}
