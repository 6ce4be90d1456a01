// Minimal packer used while the real command line is being written: packs a document that is
// already CP437 with LF line ends into a copy of the embedded stub.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/document_image.h"
#include "document/stub_region.h"

// Only the addresses of these two symbols matter: they bound the embedded stub, with the end
// exclusive.
extern "C" const unsigned char selfdocStubBegin[];
extern "C" const unsigned char selfdocStubEnd[];

int main(int argc, char** argv) {
    std::string title, output, input;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option takes the argument after it as its value; standing last it has none and falls
        // through to become the input name.
        if (a == "--title" && i + 1 < argc) title = argv[++i];
        else if (a == "--encoding" && i + 1 < argc) ++i;
        else if (a == "-o" && i + 1 < argc) output = argv[++i];
        else input = a;
    }
    std::ifstream in(input, std::ios::binary);
    std::vector<std::uint8_t> raw((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::uint8_t> text;
    // Each LF gains a CR before it, the form layoutImage splits lines on: "a" LF "b" LF grows from
    // 4 bytes to 6.
    for (auto b : raw) {
        if (b == '\n') text.push_back('\r');
        text.push_back(b);
    }
    auto image = selfdoc::layoutImage(text);
    std::vector<std::uint8_t> stub(selfdocStubBegin, selfdocStubEnd);
    auto it = std::search(stub.begin(), stub.end(), selfdoc::kRegionMagic.begin(),
                          selfdoc::kRegionMagic.end());
    std::size_t at = static_cast<std::size_t>(it - stub.begin()) + selfdoc::kRegionHeaderSize;
    // The title field is 80 bytes, a zero at each end and 78 characters between: "Hi" is followed
    // by 76 spaces, and a longer title is cut.
    std::vector<std::uint8_t> t(80, ' ');
    t[0] = t[79] = 0;
    std::memcpy(t.data() + 1, title.data(), std::min<std::size_t>(78, title.size()));
    std::copy(t.begin(), t.end(), stub.begin() + at);
    std::copy(image.begin(), image.end(), stub.begin() + at + 80);
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stub.data()), stub.size());
    // Closing flushes the stream, so the bytes are handed over before the mode is changed.
    out.close();
    return std::system(("chmod 755 " + output).c_str());
}
