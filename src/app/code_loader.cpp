// The start of a Linux stub that carries its viewer deflated (code_layout.h): maps the
// viewer's memory at the address it was linked for, inflates its code and data there, makes
// the code executable and read-only, moves the stub's document into the viewer's region and
// answers the viewer's entry, which _start (runtime/linux/load_start_*.S) jumps to on the
// kernel's own stack. Runs before any constructor and needs none; what fails here ends the
// program with a message, as the viewer would.
#include <asm/unistd.h>
#include <linux/mman.h>

#include <algorithm>
#include <cerrno>

#include "app/code_layout.h"
#include "base/call_targets.h"
#include "base/inflate.h"
#include "image/stub_region.h"
#include "runtime/linux/system_call.h"

extern "C" const selfdoc::CodeLayout selfdocCodeLayout;
extern "C" const std::uint8_t selfdocCodeStream[];

namespace {

using selfdoc::runtime::systemCall;

void say(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    while (length > 0) {
        const long written = systemCall(__NR_write, 2, reinterpret_cast<long>(text), length);
        if (written == -EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Says on standard error, under the program's own name, why it does not start; ends with 1.
[[noreturn]] void refuse(const char* program, const char* why) {
    const char* name = program != nullptr ? program : "selfdoc";
    for (const char* at = name; *at != '\0'; ++at) {
        if (*at == '/') {
            name = at + 1;
        }
    }
    say(name);
    say(": ");
    say(why);
    say("\n");
    for (;;) {
        systemCall(__NR_exit_group, 1);
    }
}

// The stub's title and document into the viewer's region, the image inflated. When the image
// does not inflate, the viewer's region keeps the packed word, and the viewer refuses the
// damaged document as it does when it inflates the image itself.
void placeDocument(std::uint8_t* region) {
    using namespace selfdoc;
    const std::size_t packed = regionPackedSize(selfdocRegion);
    if (packed == 0) {
        __builtin_memcpy(region, selfdocRegion,
                         std::min(regionUsedBytes(selfdocRegion), kRegionSize));
        return;
    }
    __builtin_memcpy(region, selfdocRegion, kRegionImageAt);
    const Inflated image =
        inflateZlib(selfdocRegion + kRegionImageAt, std::min(packed, kImageAreaSize),
                    region + kRegionImageAt, kMaxImageSize);
    if (image.ok) {
        __builtin_memset(region + kRegionPackedAt, 0, kRegionPackedSize);
    }
}

}  // namespace

extern "C" std::uint64_t selfdocLoadViewer(long* stack) {
    using namespace selfdoc;
    const CodeLayout& code = selfdocCodeLayout;
    const char* program = stack[0] > 0 ? reinterpret_cast<const char*>(stack[1]) : nullptr;
    // Not over anything mapped: a kernel too old to know the flag takes the address as a hint.
    const long mapped = systemCall(__NR_mmap, static_cast<long>(code.base),
                                   static_cast<long>(code.memorySize), PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (mapped != static_cast<long>(code.base)) {
        refuse(program, "no room for the viewer at its address");
    }
    auto* viewer = reinterpret_cast<std::uint8_t*>(code.base);
    const std::size_t imageSize = code.codeSize + code.dataSize;
    const Inflated inflated = inflateZlib(selfdocCodeStream, code.streamSize, viewer, imageSize);
    if (!inflated.ok || inflated.size != imageSize) {
        refuse(program, "this program is damaged: its code does not inflate");
    }
    __builtin_memmove(viewer + code.dataOffset, viewer + code.codeSize, code.dataSize);
    __builtin_memset(viewer + code.codeSize, 0,
                     std::min(code.dataSize, code.dataOffset - code.codeSize));
    relativeCallTargets(kOwnCallStyle, viewer, code.codeSize);
    __builtin___clear_cache(reinterpret_cast<char*>(viewer),
                            reinterpret_cast<char*>(viewer + code.codeSize));
    if (systemCall(__NR_mprotect, static_cast<long>(code.base), static_cast<long>(code.dataOffset),
                   PROT_READ | PROT_EXEC) != 0) {
        refuse(program, "cannot make the viewer's code executable");
    }
    placeDocument(reinterpret_cast<std::uint8_t*>(code.region));
    return code.entry;
}
