// How a Linux stub carries its viewer deflated. The viewer is linked on its own to run at a
// fixed address (src/runtime/linux/viewer.ld); the build (deflate_code.cpp) deflates its
// image, call targets made absolute (base/call_targets.h), and writes that stream and this
// layout into the stub, whose loader (code_loader.cpp) maps the viewer's memory, inflates
// it there, gives it the stub's document and starts it. The packer sees an ordinary stub:
// the region it writes is the stub's own, the last thing in its file.
#pragma once

#include <cstdint>

namespace selfdoc {

// The order of the words matters: the build writes them as eight 64-bit words.
struct CodeLayout {
    std::uint64_t base;        // where the viewer runs: its code and constants start here
    std::uint64_t entry;       // its _start
    std::uint64_t region;      // its reserved region, which the loader fills from the stub's
    std::uint64_t codeSize;    // bytes of code and constants, from base: made executable
    std::uint64_t dataOffset;  // where its data starts, from base: a 64 KiB boundary
    std::uint64_t dataSize;    // bytes of data, which follow the code in the stream
    std::uint64_t memorySize;  // from base to the end of its zero-filled memory
    std::uint64_t streamSize;  // bytes of the zlib stream
};

// The address the viewer is linked to run at (viewer.ld says it too).
inline constexpr std::uint64_t kViewerBase = 0x10000000;

}  // namespace selfdoc
