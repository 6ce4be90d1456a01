// Program entry of the DOS viewer, called by the start (runtime/dos/start.S) once the
// program's memory is in place: shows the document stored in the program's own region on
// the PC's own screen through the BIOS, or writes it as DOS text (code page 437, CR LF) when
// standard output is not the console or --text asks for it; --help (or /?) and --version
// answer on standard output. The status it answers is the program's exit status.
#include "dos/bios_console.h"
#include "dos/command_tail.h"
#include "dos/dos_system_files.h"
#include "dos/dos_text_output.h"
#include "dos/int21_file_calls.h"
#include "dos/real_mode_calls.h"
#include "image/document_image.h"
#include "image/image_check.h"
#include "image/program_options.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "viewer/command_loop.h"
#include "viewer/key_help.h"

namespace {

using namespace selfdoc;

constexpr std::uint32_t kCommandTail = 0x80;  // in the PSP
constexpr std::uint32_t kEnvironment = 0x2C;  // in the PSP: the environment's segment
constexpr std::size_t kMaxProgramName = 13;   // an 8.3 name and its zero byte

// Standard output is the console: DOS's device information (21h, 4400h) says a device that
// is the console's output.
bool outputIsConsole() {
    dos::Registers r;
    r.ax = 0x4400;
    r.bx = kStandardOutput;
    if (dos::callInterrupt<0x21>(r)) {
        return true;
    }
    constexpr std::uint32_t kDevice = 0x80;
    constexpr std::uint32_t kConsoleOutput = 0x02;
    return (r.dx & kDevice) != 0 && (r.dx & kConsoleOutput) != 0;
}

// A byte of memory outside the program's segment (below it), which a 16-bit offset from a
// segment of its own reaches also in virtual-8086 mode.
std::uint8_t farByte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movw %1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(value) : "r"(segment), "r"(offset));
    return value;
}

// The program's file name without its folders and extension, as a reader types it ("GUIDE"),
// from the path DOS 3 and later put after the environment's strings; "SELFDOC" without one.
void programName(char (&name)[kMaxProgramName]) {
    const std::uint16_t segment = dos::pspWord(kEnvironment);
    std::size_t length = 0;
    if (segment != 0) {
        std::uint16_t at = 0;
        while ((farByte(segment, at) != 0 || farByte(segment, at + 1) != 0) && at < 0x7FFF) {
            ++at;  // the strings end with an empty one
        }
        at += 2;
        if (farByte(segment, at) == 1 && farByte(segment, at + 1) == 0) {  // one more string
            for (at += 2; farByte(segment, at) != 0 && at < 0x7FFF; ++at) {
                const char c = static_cast<char>(farByte(segment, at));
                if (c == '\\' || c == ':') {
                    length = 0;
                } else if (length + 1 < kMaxProgramName) {
                    name[length++] = c;
                }
            }
        }
    }
    std::size_t end = 0;
    while (end < length && name[end] != '.') {
        ++end;
    }
    if (end == 0) {
        for (const char c : std::string_view("SELFDOC")) {
            name[end++] = c;
        }
    }
    name[end] = '\0';
}

// Writes on standard output what `write` puts into the writer it is given; the status to end
// with. A failed write says why on standard error ("GUIDE: cannot write the help: ...").
int answer(Int21FileCalls& calls, std::string_view program, std::string_view what, auto&& write) {
    DosTextWriter out(calls, kStandardOutput);
    write(out);
    const FileError error = out.finish();
    if (error == FileError::None) {
        return 0;
    }
    DosTextWriter message(calls, kStandardError);
    message.text(program);
    message.text(": cannot write the ");
    message.text(what);
    message.text(": ");
    message.text(fileErrorText(error));
    message.text("\n");
    message.finish();
    return 1;
}

// Says on standard error, under the program's own name, why it shows nothing; answers 1.
int refuse(Int21FileCalls& calls, std::string_view program, std::string_view why,
           std::string_view detail = {}) {
    DosTextWriter message(calls, kStandardError);
    message.text(program);
    message.text(": ");
    message.text(why);
    message.text(detail);
    message.text("\n");
    message.finish();
    return 1;
}

}  // namespace

// The used bytes of the region that DOS loaded at `loaded`, for the start to move.
extern "C" std::uint32_t dosRegionUsedBytes(const std::uint8_t* loaded) {
    return static_cast<std::uint32_t>(regionUsedBytes(loaded));
}

extern "C" int dosMain() {
    const ProgramMode mode = commandTailMode(dos::pspBytes(kCommandTail));
    char name[kMaxProgramName];
    programName(name);
    const std::string_view program(name);
    Int21FileCalls calls;
    if (mode == ProgramMode::Version) {
        return answer(calls, program, "version", [&](DosTextWriter& out) {
            emitVersion(program, SELFDOC_VERSION,
                        [&out](std::string_view piece) { out.text(piece); });
        });
    }
    if (!unpackRegionImage(selfdocRegion)) {
        return refuse(calls, program, "this program's document is damaged");
    }
    const auto [title, image] = ownDocument();
    if (const char* damage = imageDamage(image); damage != nullptr) {
        return refuse(calls, program, "this program is damaged: ", damage);
    }
    if (image.indexCount() < 1) {
        return refuse(calls, program, "this viewer holds no document; make one with selfdoc-pack");
    }
    if (mode == ProgramMode::Help) {
        return answer(calls, program, "help", [&](DosTextWriter& out) {
            emitHelp<program_text::kDosOptions>(
                program, title, kKeyList, [&out](std::string_view piece) { out.text(piece); });
        });
    }
    if (mode == ProgramMode::Text || !outputIsConsole()) {
        return answer(calls, program, "text",
                      [&](DosTextWriter& out) { writeDocumentText(image, out); });
    }
    TextMode screen;
    BiosConsole console;
    DosSystemFiles files(calls);
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    return 0;
}
