// Build tool for a Linux stub that carries its viewer deflated (code_layout.h): reads the
// viewer's image (objcopy -O binary of the viewer linked by runtime/linux/viewer.ld: from its
// base to the end of its data), makes the call targets of its code absolute, deflates code
// and data as one stream, checks that the stream inflates back to them, and writes the
// assembly that puts the stream and its layout into the stub.
//
//   selfdoc-deflate-code x86_64|aarch64 IMAGE OUTPUT.S
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/code_layout.h"
#include "base/call_targets.h"
#include "base/inflate.h"
#include "image/stub_region.h"
#include "pack/image_packing.h"
#include "pack/little_endian.h"

namespace {

using selfdoc::CodeLayout;

int fail(const char* why) {
    std::fprintf(stderr, "selfdoc-deflate-code: %s\n", why);
    return 1;
}

// The layout the viewer's linker script writes at its start: its start, entry, region, the
// end of its code, the start and end of its data in the image, the end of its memory.
const char* readLayout(const std::vector<std::uint8_t>& image, CodeLayout& layout) {
    constexpr std::size_t kWords = 7;
    if (image.size() < 8 * kWords) {
        return "the image is too short to hold its layout";
    }
    std::uint64_t word[kWords];
    for (std::size_t k = 0; k < kWords; ++k) {
        word[k] = selfdoc::readLittle(image, 8 * k, 8);
    }
    const auto [base, entry, region, codeEnd, dataStart, dataEnd, memoryEnd] = word;
    if (base != selfdoc::kViewerBase) {
        return "the viewer is not linked at the loader's address";
    }
    if (!(base < entry && entry < codeEnd && codeEnd <= dataStart && dataStart <= region &&
          region < dataEnd && dataEnd <= memoryEnd) ||
        dataEnd - base != image.size()) {
        return "the image's layout does not match its size";
    }
    for (std::uint64_t at = codeEnd; at < dataStart; ++at) {
        if (image[at - base] != 0) {
            return "the image holds bytes between its code and its data";
        }
    }
    layout = {base,
              entry,
              region,
              codeEnd - base,
              dataStart - base,
              dataEnd - dataStart,
              memoryEnd - base,
              0};
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    if (argc != 4 ||
        (std::string_view(argv[1]) != "x86_64" && std::string_view(argv[1]) != "aarch64")) {
        std::fprintf(stderr, "usage: selfdoc-deflate-code x86_64|aarch64 IMAGE OUTPUT.S\n");
        return 2;
    }
    const CallStyle style =
        std::string_view(argv[1]) == "x86_64" ? CallStyle::X86_64 : CallStyle::Aarch64;
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        return fail("cannot read the image");
    }
    const std::vector<std::uint8_t> image(std::istreambuf_iterator<char>(in), {});
    CodeLayout layout{};
    if (const char* why = readLayout(image, layout)) {
        return fail(why);
    }
    std::vector<std::uint8_t> bytes(image.begin(),
                                    image.begin() + static_cast<std::ptrdiff_t>(layout.codeSize));
    const auto data = image.begin() + static_cast<std::ptrdiff_t>(layout.dataOffset);
    bytes.insert(bytes.end(), data, data + static_cast<std::ptrdiff_t>(layout.dataSize));
    const std::vector<std::uint8_t> original = bytes;
    absoluteCallTargets(style, bytes.data(), layout.codeSize);
    const std::vector<std::uint8_t> stream = bestZlibStream(bytes);
    layout.streamSize = stream.size();

    std::vector<std::uint8_t> back(bytes.size());
    const Inflated inflated = inflateZlib(stream.data(), stream.size(), back.data(), back.size());
    relativeCallTargets(style, back.data(), layout.codeSize);
    if (stream.empty() || !inflated.ok || inflated.size != back.size() || back != original) {
        return fail("the deflated viewer does not inflate back to itself");
    }
    // The packer finds the stub's region by its magic, which must be there once only.
    if (std::search(stream.begin(), stream.end(), kRegionMagic.begin(), kRegionMagic.end()) !=
        stream.end()) {
        return fail("the deflated viewer holds the region's magic");
    }

    std::ofstream out(argv[3]);
    out << "// Made by selfdoc-deflate-code from the viewer's image: its layout (code_layout.h) "
           "and\n"
           "// its zlib stream.\n"
           "    .section .rodata.selfdoc.code,\"a\"\n"
           "    .balign 8\n"
           "    .globl selfdocCodeLayout\n"
           "    .hidden selfdocCodeLayout\n"
           "selfdocCodeLayout:\n";
    for (const std::uint64_t word :
         {layout.base, layout.entry, layout.region, layout.codeSize, layout.dataOffset,
          layout.dataSize, layout.memorySize, layout.streamSize}) {
        out << "    .quad " << word << "\n";
    }
    out << "    .globl selfdocCodeStream\n"
           "    .hidden selfdocCodeStream\n"
           "selfdocCodeStream:";
    for (std::size_t k = 0; k < stream.size(); ++k) {
        out << (k % 24 == 0 ? "\n    .byte " : ",") << static_cast<unsigned>(stream[k]);
    }
    out << "\n\n    .section .note.GNU-stack,\"\",@progbits\n";
    out.close();
    if (!out) {
        return fail("cannot write the assembly");
    }
    std::printf("selfdoc-deflate-code: %s viewer of %zu bytes deflated to %zu\n", argv[1],
                bytes.size(), stream.size());
    return 0;
}
