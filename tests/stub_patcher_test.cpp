/*
 * Checks how a title and an image are written into the reserved region of a viewer program, and
 * which programs are refused. The helpers build byte vectors by hand: a whole region between
 * unrelated bytes for the patching tests, and regions with one thing wrong for the table of
 * refusals. Results come back as variants holding either a value or a PackError; std::get on the
 * alternative not held throws, which fails the test. The last test reads the built viewer stub
 * from disk instead.
 */
#include "pack/stub_patcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/stub_region.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, whatever the byte order of the machine running the test: 2 becomes 02 00 00
// 00.
void putWord32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The header is the magic, then the version, then the capacity. The contents follow directly after
// it.
Bytes regionHeader(std::uint32_t version, std::uint32_t capacity) {
    Bytes header(kRegionMagic.begin(), kRegionMagic.end());
    putWord32(header, version);
    putWord32(header, capacity);
    return header;
}

// A stand-in for a viewer executable: some bytes, the region (filled with `fill`), more bytes.
struct FakeStub {
    // The whole program, with the region somewhere inside it.
    Bytes bytes;
    // Offset of the region's magic, not of its contents, which start kRegionHeaderSize bytes
    // later.
    std::size_t regionAt;
};

// Seven bytes stand in front, so regionAt is 7, and three follow the region. A write that starts
// too early or runs too far therefore changes bytes the tests compare.
FakeStub fakeStub(std::uint8_t fill = 0) {
    Bytes bytes = {0x7F, 'E', 'L', 'F', 1, 2, 3};
    const std::size_t at = bytes.size();
    const auto header = regionHeader(kRegionVersion, kRegionCapacity);
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), kRegionCapacity, fill);
    bytes.insert(bytes.end(), {9, 8, 7});
    return {bytes, at};
}

// Fills the whole title with a byte that is neither zero nor used in the test images, so it shows
// up in a comparison.
TitleText someTitle() {
    TitleText title;
    title.fill('t');
    return title;
}

// The region starts out full of 0xAA, so the test also proves that the space behind the image is
// cleared and not just left alone.
TEST(PatchStub, WritesTitleAndImageIntoTheRegionAndNothingElse) {
    const auto stub = fakeStub(0xAA);  // left over from an earlier packing
    const Bytes image = {1, 2, 3, 4, 5};
    const auto patched = patchStub(stub.bytes, someTitle(), image);
    ASSERT_TRUE(std::holds_alternative<Bytes>(patched)) << std::get<PackError>(patched).message;

    // Starting from a copy of the stub brings the header and the bytes around the region into the
    // final comparison.
    Bytes expected = stub.bytes;
    const auto contents =
        expected.begin() + static_cast<std::ptrdiff_t>(stub.regionAt + kRegionHeaderSize);
    // Zeros go in first, over the full capacity; the title and then the image overwrite the front
    // of them.
    std::fill(contents, contents + static_cast<std::ptrdiff_t>(kRegionCapacity), 0);
    std::fill(contents, contents + kTitleLength, 't');
    std::copy(image.begin(), image.end(), contents + kTitleLength);
    EXPECT_EQ(std::get<Bytes>(patched), expected);
}

// The first image has 300 bytes and the second has one, so 299 bytes of 0x55 would remain if
// patching did not clear the region. The result must equal that of patching the untouched stub.
TEST(PatchStub, APatchedProgramCanBePatchedAgain) {
    const auto stub = fakeStub();
    const auto once = std::get<Bytes>(patchStub(stub.bytes, someTitle(), Bytes(300, 0x55)));
    const auto twice = patchStub(once, someTitle(), Bytes{7});
    const auto fresh = patchStub(stub.bytes, someTitle(), Bytes{7});
    EXPECT_EQ(std::get<Bytes>(twice), std::get<Bytes>(fresh));
}

// One byte over the limit is the smallest image to be refused: 131335 + 1 = 131336.
TEST(PatchStub, RefusesAnImageLargerThanTheRegion) {
    const auto patched = patchStub(fakeStub().bytes, someTitle(), Bytes(kMaxStoredImageSize + 1));
    EXPECT_EQ(std::get<PackError>(patched).message,
              "image of 131336 bytes does not fit the region's 131335");
}

// One program that must be refused, with the exact message expected for it.
struct ForeignCase {
    const char* name;
    Bytes stub;
    std::string message;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const ForeignCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

// The second region is as complete and valid as the first, so their number is the one thing wrong.
Bytes withSecondRegion() {
    auto bytes = fakeStub().bytes;
    const auto header = regionHeader(kRegionVersion, kRegionCapacity);
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), kRegionCapacity, 0);
    return bytes;
}

// Takes the stated capacity and the number of bytes that really follow separately, so a case can
// make them disagree. Three zero bytes in front keep the header away from offset 0.
Bytes withHeader(std::uint32_t version, std::uint32_t capacity, std::size_t following) {
    auto bytes = regionHeader(version, capacity);
    bytes.insert(bytes.begin(), 3, 0);
    bytes.insert(bytes.end(), following, 0);
    return bytes;
}

// One byte follows the magic where the version and the capacity need eight. The string is built
// with a length because its leading zero bytes would end a C string.
Bytes magicAtTheVeryEnd() {
    const std::string bytes = std::string(10, '\0') + std::string(kRegionMagic) + '\x01';
    return {bytes.begin(), bytes.end()};
}

class ForeignStub : public testing::TestWithParam<ForeignCase> {};

// The exact message is checked on locateRegion; for patchStub it is enough that it refuses the
// same bytes.
TEST_P(ForeignStub, IsRefused) {
    const auto& c = GetParam();
    EXPECT_EQ(std::get<PackError>(locateRegion(c.stub)).message, c.message);
    EXPECT_TRUE(std::holds_alternative<PackError>(patchStub(c.stub, someTitle(), Bytes{1})));
}

// Each faulty header differs from a good one in a single respect: OtherCapacity states 1000 bytes
// and has 1000, while TruncatedRegion states the right capacity and is one byte short.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignStub,
    testing::Values(
        ForeignCase{"Empty", {}, "not a usable viewer stub: it holds no reserved region"},
        ForeignCase{"NoRegion", Bytes(5000, 0x90),
                    "not a usable viewer stub: it holds no reserved region"},
        ForeignCase{
            "TwoRegions", withSecondRegion(),
            "not a usable viewer stub: it holds 2 reserved regions, a stub holds exactly one"},
        ForeignCase{"OtherVersion", withHeader(1, kRegionCapacity, kRegionCapacity),
                    "not a usable viewer stub: its region has format version 1, this packer "
                    "knows version 2"},
        ForeignCase{"OtherCapacity", withHeader(kRegionVersion, 1000, 1000),
                    "not a usable viewer stub: its region holds 1000 bytes, expected 131415"},
        ForeignCase{"TruncatedRegion",
                    withHeader(kRegionVersion, kRegionCapacity, kRegionCapacity - 1),
                    "not a usable viewer stub: its region runs past the end of the file"},
        ForeignCase{"TruncatedHeader", magicAtTheVeryEnd(),
                    "not a usable viewer stub: its region header is cut short"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A file that cannot be opened gives an empty vector, so the check for emptiness tells a missing
// stub apart from one without a region header.
TEST(LocateRegion, FindsTheOneRegionHeaderOfTheBuiltViewerStub) {
    std::ifstream file(SELFDOC_STUB_PATH, std::ios::binary);
    const Bytes stub((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(stub.empty());
    const auto at = locateRegionHeader(stub);
    ASSERT_TRUE(std::holds_alternative<std::size_t>(at)) << std::get<PackError>(at).message;
}

}  // namespace
}  // namespace selfdoc
