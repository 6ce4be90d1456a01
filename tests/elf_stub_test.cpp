/*
 * Checks how a title and a document image are joined to a viewer stub to make a program, and which
 * stubs are refused. The tests build a small ELF image by hand, pass it to patchElfStub, and
 * either compare the resulting program byte for byte or spoil one thing in the stub and compare
 * the error message. Offsets of the fake are shared constants, so the builder, the expected bytes
 * and the spoiling all speak of the same places. The region header ends the loaded file data,
 * which is what lets title and image be appended directly after it.
 */
#include "pack/elf_stub.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/stub_region.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as a little-endian ELF file stores numbers: the value 62 in two bytes
// becomes 3E 00. It overwrites bytes already there and does not grow the vector.
void put(Bytes& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// Reads what put wrote, starting at the highest byte so that each shift makes room for the next
// lower one.
std::uint64_t get(const Bytes& bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

constexpr std::size_t kDataAt = 0x100;    // the data segment's file offset
constexpr std::size_t kHeaderAt = 0x110;  // the region header, after 16 bytes of data
// The first byte after the region header: the title starts here in a packed program, the section
// headers in the stub.
constexpr std::size_t kStubEnd = kHeaderAt + kRegionHeaderSize;
// An ELF64 file header is 64 bytes long and a program header 56, so the two program headers follow
// the file header without a gap.
constexpr std::size_t kSegment = 64;  // program headers: code at 64, data at 120
constexpr std::size_t kDataSegment = kSegment + 56;

// A stand-in for a linked stub: the ELF header, two loaded segments (code; data ending in the
// region header, its memory holding the region and a little zero-filled data), then bytes
// standing for the section headers.
Bytes fakeElf() {
    // The S bytes last past the region header, in the room of three 64-byte section headers, so
    // any left in a packed program would show in the comparison.
    Bytes bytes(kStubEnd + 3 * 64, 'S');
    std::fill(bytes.begin(), bytes.begin() + kHeaderAt, 0);
    // After the magic bytes come class 2 for 64-bit, data encoding 1 for little-endian, and
    // version 1.
    const char ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(ident), std::end(ident), bytes.begin());
    put(bytes, 18, 62, 2);        // e_machine
    put(bytes, 32, kSegment, 8);  // e_phoff
    put(bytes, 40, kStubEnd, 8);  // e_shoff
    put(bytes, 54, 56, 2);        // e_phentsize
    put(bytes, 56, 2, 2);         // e_phnum
    put(bytes, 60, 3, 2);         // e_shnum
    put(bytes, 62, 2, 2);         // e_shstrndx
    for (const std::size_t at : {kSegment, kDataSegment}) {
        put(bytes, at, 1, 4);  // PT_LOAD
    }
    // Within a program header, offset 8 holds the file offset, 16 the virtual address, 32 the size
    // in the file and 40 the size in memory. The code segment covers the file from 0 to kDataAt,
    // file header included.
    put(bytes, kSegment + 8, 0, 8);
    put(bytes, kSegment + 16, 0x400000, 8);
    put(bytes, kSegment + 32, kDataAt, 8);
    put(bytes, kSegment + 40, kDataAt, 8);
    put(bytes, kDataSegment + 8, kDataAt, 8);
    put(bytes, kDataSegment + 16, 0x401100, 8);
    put(bytes, kDataSegment + 32, kStubEnd - kDataAt, 8);
    // Memory is larger than the file part by the region's full capacity and 64 more bytes, so a
    // packed file can grow into the region without needing more memory.
    put(bytes, kDataSegment + 40, kStubEnd - kDataAt + kRegionCapacity + 64, 8);
    std::fill(bytes.begin() + kDataAt, bytes.begin() + kHeaderAt, 'D');
    std::copy(kRegionMagic.begin(), kRegionMagic.end(), bytes.begin() + kHeaderAt);
    put(bytes, kHeaderAt + 8, kRegionVersion, 4);
    put(bytes, kHeaderAt + 12, kRegionCapacity, 4);
    return bytes;
}

TitleText someTitle() {
    TitleText title;
    title.fill('t');
    return title;
}

// Packs with the fixed title. A refusal is recorded as a test failure and gives an empty program,
// so the caller goes on without reading the wrong alternative of the variant.
Bytes packed(const Bytes& stub, const Bytes& image) {
    auto program = patchElfStub(stub, someTitle(), image);
    if (auto* error = std::get_if<PackError>(&program)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<Bytes>(program);
}

TEST(PatchElfStub, TheProgramIsTheStubToTheRegionHeaderThenTitleAndImage) {
    const Bytes stub = fakeElf();
    const Bytes image = {1, 2, 3, 4, 5};
    const Bytes program = packed(stub, image);
    ASSERT_EQ(program.size(), kStubEnd + kTitleLength + image.size());

    Bytes expected = stub;
    // The first resize cuts off the section headers, the second appends the title as kTitleLength
    // bytes of t.
    expected.resize(kStubEnd);
    expected.resize(kStubEnd + kTitleLength, 't');
    for (const std::uint8_t byte : image) {
        expected.push_back(byte);
    }
    // The segment now runs to the end of the program, so its file size is the program's size less
    // the segment's offset.
    put(expected, kDataSegment + 32, program.size() - kDataAt, 8);  // the file size grown
    put(expected, 40, 0, 8);                                        // no section headers
    put(expected, 60, 0, 2);
    put(expected, 62, 0, 2);
    EXPECT_EQ(program, expected);
    // The memory size still holds the whole region.
    EXPECT_EQ(get(program, kDataSegment + 40, 8), get(stub, kDataSegment + 40, 8));
}

TEST(PatchElfStub, APackedProgramPacksAgainAsTheStubDoes) {
    const Bytes stub = fakeElf();
    const Bytes once = packed(stub, Bytes(300, 0x55));
    // The 300 bytes of the first image must leave no trace: neither bytes after the new one-byte
    // image nor a file size that still counts them.
    EXPECT_EQ(packed(once, Bytes{7}), packed(stub, Bytes{7}));
}

TEST(PatchElfStub, TheLargestImageFitsAndOneByteMoreIsRefused) {
    const Bytes stub = fakeElf();
    // Title and largest image together fill the region exactly.
    EXPECT_EQ(packed(stub, Bytes(kMaxStoredImageSize, 1)).size(), kStubEnd + kRegionCapacity);
    const auto refused = patchElfStub(stub, someTitle(), Bytes(kMaxStoredImageSize + 1));
    EXPECT_EQ(std::get<PackError>(refused).message,
              "image of 131336 bytes does not fit the region's 131335");
}

struct RefusalCase {
    const char* name;
    // Changes a good stub in place, with the aim of breaking one requirement and leaving the
    // others met.
    std::function<void(Bytes&)> spoil;
    std::string message;
};

// GoogleTest finds this by its name and prints the case as its short name instead of as raw bytes.
void PrintTo(const RefusalCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class ElfStubRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(ElfStubRefusal, SaysWhy) {
    Bytes stub = fakeElf();
    GetParam().spoil(stub);
    const auto program = patchElfStub(stub, someTitle(), Bytes{1});
    ASSERT_TRUE(std::holds_alternative<PackError>(program));
    EXPECT_EQ(std::get<PackError>(program).message,
              "not a usable viewer stub: " + GetParam().message);
}

// The sizes are picked to cross one limit each. Forty bytes cannot hold the 64-byte file header;
// 200 program headers of 56 bytes would need 11200 bytes; and a data segment of kHeaderAt -
// kDataAt, 16 bytes, ends just where the region header begins.
INSTANTIATE_TEST_SUITE_P(
    Table, ElfStubRefusal,
    testing::Values(
        RefusalCase{"NotElf", [](Bytes& b) { b[1] = 'X'; }, "it is not an ELF program"},
        RefusalCase{"TooShort", [](Bytes& b) { b.resize(40); }, "it is not an ELF program"},
        RefusalCase{"ThirtyTwoBit", [](Bytes& b) { b[4] = 1; },
                    "it is not a 64-bit little-endian ELF program"},
        RefusalCase{"BigEndian", [](Bytes& b) { b[5] = 2; },
                    "it is not a 64-bit little-endian ELF program"},
        RefusalCase{"ProgramHeadersPastTheEnd", [](Bytes& b) { put(b, 56, 200, 2); },
                    "its program headers do not lie in the file"},
        RefusalCase{"OddProgramHeaderSize", [](Bytes& b) { put(b, 54, 32, 2); },
                    "its program headers do not lie in the file"},
        RefusalCase{"NoRegion", [](Bytes& b) { b[kHeaderAt] = 'X'; },
                    "it holds no reserved region"},
        RefusalCase{"RegionInNoSegment",
                    [](Bytes& b) { put(b, kDataSegment + 32, kHeaderAt - kDataAt, 8); },
                    "its region is in no loaded segment"},
        RefusalCase{"ASegmentAfterTheRegion",
                    [](Bytes& b) {
                        // Eight bytes at kStubEnd + 8 still lie inside the file, in the room of
                        // the section headers, so the order of the segments is what is refused.
                        put(b, kSegment + 8, kStubEnd + 8, 8);  // the code, moved past it
                        put(b, kSegment + 32, 8, 8);
                    },
                    "a loaded segment follows its region in the file"},
        // The writer would write the segment's new file size into the title.
        RefusalCase{"ProgramHeadersAfterTheRegion",
                    [](Bytes& b) {
                        // Both headers, 112 bytes, are copied into the 192 bytes after the region
                        // header, and e_phoff is pointed at the copy, so they are readable and
                        // complete but in the wrong place.
                        std::copy(b.begin() + kSegment, b.begin() + kSegment + 2 * 56,
                                  b.begin() + kStubEnd);
                        put(b, 32, kStubEnd, 8);
                    },
                    "its headers lie after its region"},
        RefusalCase{"MemoryWithoutTheRegion",
                    [](Bytes& b) {
                        // One byte less than the data, the region header and the whole region
                        // take.
                        put(b, kDataSegment + 40, kStubEnd - kDataAt + kRegionCapacity - 1, 8);
                    },
                    "its segment's memory does not hold the whole region"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace selfdoc
