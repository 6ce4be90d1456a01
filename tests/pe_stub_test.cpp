// Patching the Windows viewer stub: the checksum the linker put in the stub is the one this
// packer computes, and a patched program carries the right one for its new bytes.
#include "pack/pe_stub.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "support/process.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes windowsStub() {
    std::ifstream in(SELFDOC_WINDOWS_STUB_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t word32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class WindowsStub : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(SELFDOC_WINDOWS_STUB_PATH)) {
            GTEST_SKIP() << "no Windows stub: the build found no mingw-w64 compiler";
        }
        stub_ = windowsStub();
        const auto field = peChecksumOffset(stub_);
        ASSERT_TRUE(std::holds_alternative<std::size_t>(field));
        field_ = std::get<std::size_t>(field);
    }

    Bytes stub_;
    std::size_t field_ = 0;
};

TEST_F(WindowsStub, TheLinkersChecksumIsTheOneComputedHere) {
    ASSERT_NE(word32(stub_, field_), 0u) << "the linker sets the checksum";
    EXPECT_EQ(peChecksum(stub_, field_), word32(stub_, field_));
}

TEST_F(WindowsStub, APatchedProgramCarriesTheChecksumOfItsNewBytes) {
    const Bytes text{'h', 'i', 0x0D, 0x0A};
    const auto image = layoutImage(text);
    const auto title = TitleText{};
    const auto patched = patchPeStub(stub_, title, image);
    ASSERT_TRUE(std::holds_alternative<Bytes>(patched));
    const Bytes& program = std::get<Bytes>(patched);
    EXPECT_NE(word32(program, field_), word32(stub_, field_));
    EXPECT_EQ(word32(program, field_), peChecksum(program, field_));
}

TEST_F(WindowsStub, AStubWithoutAChecksumGetsNone) {
    for (int i = 0; i < 4; ++i) {
        stub_[field_ + static_cast<std::size_t>(i)] = 0;
    }
    const Bytes text{'h', 'i', 0x0D, 0x0A};
    const auto patched = patchPeStub(stub_, TitleText{}, layoutImage(text));
    ASSERT_TRUE(std::holds_alternative<Bytes>(patched));
    EXPECT_EQ(word32(std::get<Bytes>(patched), field_), 0u);
}

// The program needs nothing on the reader's machine beyond kernel32, which every Windows has
// (the spooler is loaded at run time only when a print needs it).
TEST_F(WindowsStub, ImportsFromKernel32Alone) {
    const std::string objdump = "/usr/bin/x86_64-w64-mingw32-objdump";
    if (!std::filesystem::exists(objdump)) {
        GTEST_SKIP() << "no mingw-w64 objdump to read the import table with";
    }
    const std::string headers =
        testing::runProcess({objdump, "-p", SELFDOC_WINDOWS_STUB_PATH}).output;
    std::vector<std::string> dlls;
    for (std::size_t at = 0; (at = headers.find("DLL Name: ", at)) != std::string::npos;) {
        at += 10;
        dlls.push_back(headers.substr(at, headers.find('\n', at) - at));
    }
    EXPECT_EQ(dlls, std::vector<std::string>{"KERNEL32.dll"});
    EXPECT_EQ(headers.find("winspool"), std::string::npos);
}

// Worked by hand: words 0x0201 + 0x0403 + 0x0005 (the odd byte) = 0x0609, plus 5 bytes.
TEST(PeChecksum, SumsWordsFoldsCarriesAndAddsTheLength) {
    EXPECT_EQ(peChecksum(Bytes{1, 2, 3, 4, 5}, 100), 0x0609u + 5);
    // 0xFFFF + 0x0002 carries into 0x0002; the field's bytes count as zero.
    EXPECT_EQ(peChecksum(Bytes{0xFF, 0xFF, 0x02, 0x00, 0x77, 0x77, 0x77, 0x77}, 4), 0x0002u + 8);
}

struct ForeignCase {
    const char* name;
    Bytes bytes;
};

void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.name;
}

Bytes withPeAt(std::size_t at, std::size_t size, const char* signature) {
    Bytes bytes(size, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = static_cast<std::uint8_t>(at);
    for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(signature[i]);
    }
    return bytes;
}

class ForeignPe : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignPe, IsRefused) {
    EXPECT_TRUE(std::holds_alternative<PackError>(peChecksumOffset(GetParam().bytes)));
    EXPECT_TRUE(std::holds_alternative<PackError>(
        patchPeStub(GetParam().bytes, TitleText{}, layoutImage(Bytes{'a', 0x0D, 0x0A}))));
}

INSTANTIATE_TEST_SUITE_P(
    Stubs, ForeignPe,
    ::testing::Values(ForeignCase{"Empty", {}}, ForeignCase{"AnElfProgram", {0x7F, 'E', 'L', 'F'}},
                      ForeignCase{"NoPeSignature", withPeAt(0x40, 0x200, "NE\0\0")},
                      ForeignCase{"PeOffsetBeyondTheFile", withPeAt(0xF0, 0x80, "PE\0\0")},
                      ForeignCase{"OptionalHeaderCutShort", withPeAt(0x40, 0x60, "PE\0\0")}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
