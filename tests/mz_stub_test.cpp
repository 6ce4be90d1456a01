#include "pack/mz_stub.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/stub_region.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the stub's file holds after the region's header: the title, the packed word and the
// image's header, all zero.
constexpr std::size_t kZeroTail = kTitleLength + kRegionPackedSize + kImageHeaderSize;

void put16(Bytes& bytes, std::size_t at, std::size_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::size_t get16(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

// The length an MZ header gives its file.
std::size_t declaredLength(const Bytes& program) {
    const std::size_t last = get16(program, 2);
    return (get16(program, 4) - 1) * 512 + (last == 0 ? 512 : last);
}

void declareLength(Bytes& program) {
    put16(program, 2, program.size() % 512);
    put16(program, 4, (program.size() + 511) / 512);
}

// A stand-in for the linked DOS stub: a 32-byte MZ header, code, then the region's header
// followed by the zero title and image header that end the file.
Bytes fakeMz(std::size_t code = 700) {
    Bytes bytes(32 + code, 0x90);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(bytes, 6, 0);  // relocations
    put16(bytes, 8, 2);  // header paragraphs
    for (std::size_t k = 10; k < 32; ++k) {
        bytes[k] = 0;
    }
    Bytes header(kRegionMagic.begin(), kRegionMagic.end());
    for (const std::size_t word : {std::size_t{kRegionVersion}, kRegionCapacity}) {
        for (int k = 0; k < 4; ++k) {
            header.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
        }
    }
    bytes.insert(bytes.end(), std::begin(header), std::end(header));
    bytes.resize(bytes.size() + kZeroTail, 0);
    declareLength(bytes);
    return bytes;
}

TitleText someTitle() {
    TitleText title;
    title.fill('t');
    return title;
}

TEST(MzStub, TheProgramIsTheStubUpToTheTitleThenTitleAndImageWithItsLengthDeclared) {
    // Lengths on both sides of a page's end, and one that ends a page exactly.
    for (const std::size_t imageSize : {std::size_t{6}, std::size_t{300}, std::size_t{512}}) {
        SCOPED_TRACE(imageSize);
        const Bytes stub = fakeMz();
        const std::size_t contents = stub.size() - kZeroTail;
        Bytes image(imageSize, 'i');
        Bytes expected(stub.begin(), stub.begin() + static_cast<std::ptrdiff_t>(contents));
        const TitleText title = someTitle();
        expected.insert(expected.end(), title.begin(), title.end());
        expected.insert(expected.end(), image.begin(), image.end());
        declareLength(expected);

        const auto program = patchMzStub(stub, title, image);
        ASSERT_TRUE(std::holds_alternative<Bytes>(program)) << std::get<PackError>(program).message;
        EXPECT_EQ(std::get<Bytes>(program), expected);
        EXPECT_EQ(declaredLength(std::get<Bytes>(program)), std::get<Bytes>(program).size());
    }
    // A file of whole pages says so with a last page of 0 bytes, which DOS reads as 512.
    const Bytes stub = fakeMz();
    const std::size_t whole = 1024 - (stub.size() - kZeroTail) - kTitleLength;
    const auto program = patchMzStub(stub, someTitle(), Bytes(whole, 'i'));
    ASSERT_TRUE(std::holds_alternative<Bytes>(program));
    EXPECT_EQ(get16(std::get<Bytes>(program), 2), 0u);
    EXPECT_EQ(get16(std::get<Bytes>(program), 4), 2u);
}

TEST(MzStub, AStubThatIsNotTheDosViewerIsRefusedSayingWhy) {
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
        const char* why;
    };
    const Case cases[] = {
        {"no MZ", [](Bytes& b) { b[0] = 'P'; }, "it has no MZ header"},
        {"too short", [](Bytes& b) { b.resize(20); }, "it has no MZ header"},
        {"length not declared", [](Bytes& b) { b.push_back(0); },
         "its header does not give its length"},
        {"relocations", [](Bytes& b) { put16(b, 6, 1); }, "relocations"},
        {"header past the file", [](Bytes& b) { put16(b, 8, 0x1000); }, "runs past the file"},
        {"bytes after the region",
         [](Bytes& b) {
             b.push_back(0);
             declareLength(b);
         },
         "are not the end of the file"},
        {"no region", [](Bytes& b) { b[32 + 700] = 'X'; }, "it holds no reserved region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stub = fakeMz();
        c.spoil(stub);
        const auto program = patchMzStub(stub, someTitle(), Bytes(6, 0));
        ASSERT_TRUE(std::holds_alternative<PackError>(program));
        EXPECT_NE(std::get<PackError>(program).message.find(c.why), std::string::npos)
            << std::get<PackError>(program).message;
    }
}

TEST(MzStub, TheBuiltStubIsOneTheWriterTakes) {
    if (!std::filesystem::exists(SELFDOC_DOS_STUB_PATH)) {
        GTEST_SKIP() << "no DOS stub was built";
    }
    std::ifstream in(SELFDOC_DOS_STUB_PATH, std::ios::binary);
    const Bytes stub{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // DOS gives the program what it asks beyond the file, at least none and at most all.
    EXPECT_EQ(get16(stub, 10), 0u);
    EXPECT_EQ(get16(stub, 12), 0xFFFFu);
    // A stored image of no document: the packed word and an image header, as the stub has.
    const auto program =
        patchMzStub(stub, someTitle(), Bytes(kRegionPackedSize + kImageHeaderSize, 0));
    ASSERT_TRUE(std::holds_alternative<Bytes>(program)) << std::get<PackError>(program).message;
    EXPECT_EQ(std::get<Bytes>(program).size(), stub.size());
}

}  // namespace
}  // namespace selfdoc
