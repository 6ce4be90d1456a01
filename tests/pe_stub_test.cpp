// Patching the Windows viewer stub: the checksum the linker put in the stub is the one this
// packer computes, and a patched program carries the right one for its new bytes.
#include "pack/pe_stub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "image/stub_region.h"
#include "support/process.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stream-buffer iterators hand over the raw bytes, so none is dropped as white space. A file that
// cannot be opened gives an empty vector.
Bytes windowsStub() {
    std::ifstream in(SELFDOC_WINDOWS_STUB_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian word: bytes 01 02 03 04 give 0x04030201. The top byte is cast first
// because a shift by 24 in a signed int would overflow from 0x80 up. The caller must make sure
// that at + 3 is inside the bytes.
std::uint32_t word32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// GoogleTest builds a new fixture for each test, so a test may damage stub_ without touching the
// next. field_ also serves for patched programs, since patching leaves the checksum field where it
// was.
class WindowsStub : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on stub_
        // and field_ being set.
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
    // A zero field stands for no checksum, so the comparison below means something just when the
    // field is filled. peChecksum counts the field itself as zero, which lets it run on a finished
    // file.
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
    // The sum must have moved with the new bytes; a field left as the linker wrote it fails here.
    EXPECT_NE(word32(program, field_), word32(stub_, field_));
    EXPECT_EQ(word32(program, field_), peChecksum(program, field_));
}

TEST_F(WindowsStub, AStubWithoutAChecksumGetsNone) {
    // Clears all four bytes of the field. Zero has to survive patching as it is, not be replaced
    // by a computed sum.
    for (int i = 0; i < 4; ++i) {
        stub_[field_ + static_cast<std::size_t>(i)] = 0;
    }
    const Bytes text{'h', 'i', 0x0D, 0x0A};
    const auto patched = patchPeStub(stub_, TitleText{}, layoutImage(text));
    ASSERT_TRUE(std::holds_alternative<Bytes>(patched));
    EXPECT_EQ(word32(std::get<Bytes>(patched), field_), 0u);
}

// The stub's layout as its headers give it, enough to check what the packer changes.
struct PeSection {
    std::string name;
    std::uint32_t virtualSize, rawSize, rawPointer;
};

struct PeHeaders {
    std::size_t optional;  // where the optional header starts
    std::vector<PeSection> sections;
    std::size_t sectionTable;
};

// Follows the headers from the offset at 0x3C: past the 4-byte signature to the COFF header, past
// its 20 bytes to the optional header, and past that header's stated size to the section table. A
// signature at 0x80 with an optional header of 0xF0 bytes gives 0x84, 0x98 and 0x188. Nothing is
// bounds-checked, so the input must be a whole PE file.
PeHeaders headersOf(const Bytes& program) {
    const std::size_t coff = word32(program, 0x3C) + 4;
    const std::size_t optional = coff + 20;
    const std::size_t table = optional + (program[coff + 16] | program[coff + 17] << 8);
    PeHeaders headers{optional, {}, table};
    for (std::size_t k = 0;
         k < static_cast<std::size_t>(program[coff + 2] | program[coff + 3] << 8); ++k) {
        // A section header takes 40 bytes: the name in the first 8, then the memory size at 8, the
        // file size at 16 and the file offset at 20.
        const std::size_t at = table + 40 * k;
        std::string name(reinterpret_cast<const char*>(&program[at]), 8);
        // Short names are padded with zeros, but one of exactly 8 characters, such as .selfdoc,
        // has no terminator.
        name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
        headers.sections.push_back(
            {name, word32(program, at + 8), word32(program, at + 16), word32(program, at + 20)});
    }
    return headers;
}

constexpr std::size_t kFileAlignment = 0x200;  // what the linker gives the stub

// The region ends the stub; a packed program keeps its section's memory and carries only
// the title and the image's bytes, the section's file size cut to them and the file ending
// after them; the header totals and the checksum follow.
TEST_F(WindowsStub, AProgramStoresOnlyTheTitleAndTheImageOfItsRegion) {
    const PeHeaders stubHeaders = headersOf(stub_);
    const PeSection& last = stubHeaders.sections.back();
    // The sizes checked below are measured against this section, so the test stops if the region
    // is not the last one.
    ASSERT_EQ(last.name, ".selfdoc");
    EXPECT_EQ(last.rawPointer + last.rawSize, stub_.size());
    EXPECT_GE(last.virtualSize, kRegionSize);

    Bytes text;
    for (int line = 0; line < 300; ++line) {
        const std::string row = "line " + std::to_string(line) + "\r\n";
        text.insert(text.end(), row.begin(), row.end());
    }
    const auto image = layoutImage(text);
    TitleText title{};
    // Non-zero filler keeps the title distinct from the zero padding.
    title.fill('t');
    const auto patched = patchPeStub(stub_, title, image);
    ASSERT_TRUE(std::holds_alternative<Bytes>(patched));
    const Bytes& program = std::get<Bytes>(patched);
    const PeHeaders headers = headersOf(program);
    ASSERT_EQ(headers.sections.size(), stubHeaders.sections.size());
    const PeSection& region = headers.sections.back();

    const std::size_t used = kRegionHeaderSize + title.size() + image.size();
    // Rounds up to whole alignment units: 0x200 bytes stay 0x200, while 0x201 become 0x400.
    const std::size_t rawSize = (used + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
    EXPECT_EQ(region.rawSize, rawSize);
    EXPECT_EQ(region.rawPointer, last.rawPointer);
    EXPECT_EQ(region.virtualSize, last.virtualSize);
    EXPECT_EQ(program.size(), region.rawPointer + rawSize);
    EXPECT_LT(program.size(), stub_.size() - kMaxImageSize / 2);
    for (std::size_t k = 0; k + 1 < headers.sections.size(); ++k) {
        EXPECT_EQ(headers.sections[k].rawSize, stubHeaders.sections[k].rawSize);
    }
    const std::size_t contents = region.rawPointer + kRegionHeaderSize;
    EXPECT_TRUE(std::equal(title.begin(), title.end(), program.begin() + contents));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), program.begin() + contents + title.size()));
    EXPECT_TRUE(std::all_of(program.begin() + contents + title.size() + image.size(), program.end(),
                            [](std::uint8_t b) { return b == 0; }));
    // Offset 8 holds the total of initialized data, which must drop by just the bytes cut: a
    // section going from 0x10000 to 0x600 takes 0xFA00 off it.
    EXPECT_EQ(word32(program, headers.optional + 8),
              word32(stub_, stubHeaders.optional + 8) - (last.rawSize - rawSize));
    // Offset 56 holds the program's size in memory, which stays because the section's virtual size
    // does.
    EXPECT_EQ(word32(program, headers.optional + 56), word32(stub_, stubHeaders.optional + 56));
    EXPECT_EQ(word32(program, field_), peChecksum(program, field_));
}

// Stubs whose region the packer could not cut short are refused rather than written broken.
struct DamagedStubCase {
    const char* name;
    // Works on the fixture's own copy. The headers were read before the damage and do not follow
    // the writes.
    void (*damage)(Bytes& stub, const PeHeaders& headers);
    const char* says;  // part of the refusal
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const DamagedStubCase& c, std::ostream* out) {
    *out << c.name;
}

void putWord32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Each entry breaks one condition and names the refusal it must meet, so a stub refused for
// another reason fails the test. In the signed case, offset 144 is the certificate entry: the
// directories start at 112 and take 8 bytes each, 112 + 4 * 8.
const DamagedStubCase kDamagedStubs[] = {
    {"ASectionsBytesFollowTheRegion",
     [](Bytes& stub, const PeHeaders& h) {
         // Points the last section but one at the final 0x200 bytes of the file, which lie behind
         // the region's start.
         const std::size_t reloc = h.sectionTable + 40 * (h.sections.size() - 2);
         putWord32(stub, reloc + 20, static_cast<std::uint32_t>(stub.size() - kFileAlignment));
     },
     "a section follows its region"},
    {"TheSectionsMemoryIsShorterThanTheRegion",
     [](Bytes& stub, const PeHeaders& h) {
         putWord32(stub, h.sectionTable + 40 * (h.sections.size() - 1) + 8, 0x1000);
     },
     "memory does not hold the whole region"},
    {"ItIsSigned",
     [](Bytes& stub, const PeHeaders& h) { putWord32(stub, h.optional + 144, 0x7600); },
     "a signature"},
    // The region's header among the data directories, its section starting the file: the
    // writer would write the section's new size into the title.
    {"TheRegionLiesInTheHeaders",
     [](Bytes& stub, const PeHeaders& h) {
         const PeSection& last = h.sections.back();
         std::copy_n(stub.begin() + last.rawPointer, kRegionHeaderSize,
                     stub.begin() + h.optional + 112);
         // Spoils the region header at its old place, leaving the copy among the directories as
         // the intact one.
         stub[last.rawPointer] = 0;
         // Without bytes in the file, the other sections cannot count as following the region,
         // which would be a different refusal.
         for (std::size_t k = 0; k + 1 < h.sections.size(); ++k) {
             putWord32(stub, h.sectionTable + 40 * k + 16, 0);
         }
         const std::size_t header = h.sectionTable + 40 * (h.sections.size() - 1);
         putWord32(stub, header + 20, 0);
         putWord32(stub, header + 16, static_cast<std::uint32_t>(stub.size()));
         // Large enough for a region starting anywhere in the file, so the memory check is not
         // what refuses this stub.
         putWord32(stub, header + 8, static_cast<std::uint32_t>(stub.size() + kRegionSize));
     },
     "its headers lie after its region"},
    {"ItIsA32BitProgram",
     [](Bytes& stub, const PeHeaders& h) {
         // The optional header's magic becomes 0x010B, the 32-bit form; a 64-bit program has
         // 0x020B.
         stub[h.optional] = 0x0B;
         stub[h.optional + 1] = 0x01;
     },
     "not a 64-bit program"},
};

// Takes the parameter through the interface class because WindowsStub already brings the Test
// base.
class DamagedWindowsStub : public WindowsStub,
                           public ::testing::WithParamInterface<DamagedStubCase> {};

TEST_P(DamagedWindowsStub, IsRefused) {
    GetParam().damage(stub_, headersOf(stub_));
    const Bytes text{'h', 'i', 0x0D, 0x0A};
    const auto patched = patchPeStub(stub_, TitleText{}, layoutImage(text));
    ASSERT_TRUE(std::holds_alternative<PackError>(patched));
    EXPECT_NE(std::get<PackError>(patched).message.find(GetParam().says), std::string::npos)
        << std::get<PackError>(patched).message;
}

INSTANTIATE_TEST_SUITE_P(Stubs, DamagedWindowsStub, ::testing::ValuesIn(kDamagedStubs),
                         [](const auto& param) { return std::string(param.param.name); });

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
    // Steps past the 10 characters of the marker, takes the rest of the line as the name, and
    // searches on from there.
    for (std::size_t at = 0; (at = headers.find("DLL Name: ", at)) != std::string::npos;) {
        at += 10;
        dlls.push_back(headers.substr(at, headers.find('\n', at) - at));
    }
    // Comparing the whole list also fails when objdump printed no imports at all.
    EXPECT_EQ(dlls, std::vector<std::string>{"KERNEL32.dll"});
    EXPECT_EQ(headers.find("winspool"), std::string::npos);
}

// Worked by hand: words 0x0201 + 0x0403 + 0x0005 (the odd byte) = 0x0609, plus 5 bytes.
TEST(PeChecksum, SumsWordsFoldsCarriesAndAddsTheLength) {
    // Offset 100 lies beyond the five bytes, so no byte is left out as the checksum field.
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

// Builds a zeroed file with the MZ mark and a one-byte offset to the signature, so at must stay
// below 0x100 and size above 0x3C. Signature bytes past the end are dropped: with at 0xF0 and size
// 0x80, none is written.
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

// Both entry points must refuse the bytes. The cases are made in memory, so they run without a
// Windows stub.
TEST_P(ForeignPe, IsRefused) {
    EXPECT_TRUE(std::holds_alternative<PackError>(peChecksumOffset(GetParam().bytes)));
    EXPECT_TRUE(std::holds_alternative<PackError>(
        patchPeStub(GetParam().bytes, TitleText{}, layoutImage(Bytes{'a', 0x0D, 0x0A}))));
}

// The last case has a valid signature at 0x40, which puts the optional header at 0x58; a file of
// 0x60 bytes leaves 8 bytes of it, too few to reach the checksum field.
INSTANTIATE_TEST_SUITE_P(
    Stubs, ForeignPe,
    ::testing::Values(ForeignCase{"Empty", {}}, ForeignCase{"AnElfProgram", {0x7F, 'E', 'L', 'F'}},
                      ForeignCase{"NoPeSignature", withPeAt(0x40, 0x200, "NE\0\0")},
                      ForeignCase{"PeOffsetBeyondTheFile", withPeAt(0xF0, 0x80, "PE\0\0")},
                      ForeignCase{"OptionalHeaderCutShort", withPeAt(0x40, 0x60, "PE\0\0")}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
