/*
 * Checks the zlib decoder against zlib and libdeflate, then the unpacking of an image inside its
 * region. Streams are made from the data in dataCases, decoded through ours, and compared with the
 * original data or with what zlibInflate makes of the same bytes, where an empty optional means
 * refused. The region tests lay out packed bytes in a zeroed region as a program file would, call
 * unpackRegionImage on it, and look at the image area or at the refusal.
 */
#include "base/inflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "image/region_image.h"
#include "image/stub_region.h"
#include "pack/image_packing.h"
#include "support/zlib_reference.h"

namespace selfdoc {
namespace {

using testing::zlibInflate;
using Bytes = std::vector<std::uint8_t>;

// Makes a stream with a zlib header and checksum: 15 window bits is the full 32 KiB window, where
// a negative number would give raw deflate data and a number above 15 a gzip wrapper.
Bytes zlibStream(const Bytes& data, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    // With room for the bound, a single deflate call with Z_FINISH ends the stream, so no loop is
    // needed. The bound has to be asked for after deflateInit2, because it depends on the
    // settings.
    Bytes out(deflateBound(&z, data.size()));
    // The cast only satisfies the field's type; deflate does not write to its input.
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The caller picks the output capacity, so a test can ask for an exact fit or for one byte too
// few. A refused stream gives nullopt, which stays distinct from the empty vector of a stream that
// holds no data.
std::optional<Bytes> ours(const Bytes& stream, std::size_t capacity) {
    Bytes out(capacity);
    const Inflated inflated = inflateZlib(stream.data(), stream.size(), out.data(), capacity);
    if (!inflated.ok) {
        return std::nullopt;
    }
    out.resize(inflated.size);
    return out;
}

// Values run from 0 to alphabet - 1, so the alphabet sets how well the data compresses: 256 leaves
// nothing to gain, 4 needs about two bits a byte. The output of mt19937 is fixed by the standard,
// so a seed gives the same data everywhere. The alphabet must not be 0.
Bytes randomBytes(std::size_t n, unsigned alphabet, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random() % alphabet);
    }
    return bytes;
}

Bytes guideText() {
    // Binary mode keeps the line ends as they are. A file that cannot be opened gives an empty
    // vector, and TheGuidePacksToLessThanHalf then fails, since no size is below 0.
    std::ifstream in(SELFDOC_GUIDE_DOCUMENT, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

struct DataCase {
    const char* name;
    Bytes data;
};

std::vector<DataCase> dataCases() {
    Bytes runs;
    // Run lengths go 1, 51, 101 up to 301 and start again. The longest exceed 258, the longest
    // match deflate has, so one run needs more than one match. Neighbouring runs differ in value,
    // also where k wraps past 255.
    for (int k = 0; k < 300; ++k) {
        runs.insert(runs.end(), static_cast<std::size_t>(k % 7 * 50 + 1),
                    static_cast<std::uint8_t>(k));
    }
    return {
        {"Empty", {}},
        {"OneByte", {0x41}},
        {"Guide", guideText()},
        {"RandomBytes", randomBytes(70000, 256, 1)},   // stored blocks, past 64 KiB
        {"FourLetters", randomBytes(50000, 4, 2)},     // short codes, many matches
        {"SkewedLetters", randomBytes(40000, 40, 3)},  // codes longer than one look-up
        {"Zeros", Bytes(100000, 0)},                   // the longest matches, distance 1
        {"Runs", runs},
    };
}

// Every level and strategy zlib has, on data of every kind: each gives the data back.
TEST(Inflate, GivesBackWhatZlibDeflated) {
    // Between them these give blocks without matches (Z_HUFFMAN_ONLY), matches at distance 1 only
    // (Z_RLE) and the fixed codes (Z_FIXED). Level 0 stores the data whatever the strategy.
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const DataCase& c : dataCases()) {
        for (int level = 0; level <= 9; level += 3) {
            for (const int strategy : strategies) {
                const Bytes stream = zlibStream(c.data, level, strategy);
                // The capacity is exactly the size of the data, so the decoder may not ask for
                // spare room.
                EXPECT_EQ(ours(stream, c.data.size()), c.data)
                    << c.name << " level " << level << " strategy " << strategy;
            }
        }
    }
}

// The packer's own deflater, at the levels it has (12 is the one it packs with).
TEST(Inflate, GivesBackWhatLibdeflateDeflated) {
    for (const DataCase& c : dataCases()) {
        for (const int level : {1, 6, 9, 12}) {
            libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
            ASSERT_NE(compressor, nullptr);
            Bytes stream(libdeflate_zlib_compress_bound(compressor, c.data.size()));
            // The inner call is evaluated with the buffer still at its bound, and then the buffer
            // shrinks to the size returned. That size would be 0 if the stream had not fitted.
            stream.resize(libdeflate_zlib_compress(compressor, c.data.data(), c.data.size(),
                                                   stream.data(), stream.size()));
            libdeflate_free_compressor(compressor);
            EXPECT_EQ(ours(stream, c.data.size()), c.data) << c.name << " level " << level;
        }
    }
}

TEST(Inflate, AdlerIsZlibs) {
    for (const DataCase& c : dataCases()) {
        // The unqualified name is the project's function; the one with the leading colons is
        // zlib's, which takes the start value 1 as an argument. For no data both must give 1.
        EXPECT_EQ(adler32(c.data.data(), c.data.size()),
                  ::adler32(1, c.data.data(), static_cast<uInt>(c.data.size())))
            << c.name;
    }
}

TEST(Inflate, RefusesEveryCutOfAStreamAndAnOutputOneByteShort) {
    const Bytes data = randomBytes(3000, 30, 4);
    const Bytes stream = zlibStream(data, 9, Z_DEFAULT_STRATEGY);
    // Cut 0 is an empty input. The last four cuts lose only checksum bytes, when all the data has
    // already been decoded, so the decoder must insist on a complete trailer. The capacity of 5000
    // is above the 3000 bytes of data, which leaves the cut as the only reason to refuse.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        EXPECT_EQ(ours(Bytes(stream.begin(), stream.begin() + static_cast<long>(cut)), 5000),
                  std::nullopt)
            << cut;
    }
    EXPECT_EQ(ours(stream, data.size() - 1), std::nullopt);
    EXPECT_EQ(ours(stream, data.size()), data);
}

// Hand-made streams that zlib refuses, one fault each.
TEST(Inflate, RefusesWhatZlibRefuses) {
    const Bytes hello = zlibStream({'h', 'e', 'l', 'l', 'o'}, 9, Z_FIXED);
    // Works on a copy, so each case starts from the intact stream. The two header bytes, read as
    // one big-endian number, must be a multiple of 31, which is why adding 1 to the second breaks
    // the header check.
    auto changed = [&hello](std::size_t at, std::uint8_t value) {
        Bytes b = hello;
        b[at] = value;
        return b;
    };
    Bytes badSum = hello;
    badSum.back() ^= 1;
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"NotDeflate", changed(0, 0x79)},
        {"WindowTooLarge", {0x88, 0x1C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"HeaderCheck", changed(1, static_cast<std::uint8_t>(hello[1] + 1))},
        {"PresetDictionary", {0x78, 0xBB, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"Checksum", badSum},
        // Fixed codes: a match of length 3 at distance 1 with nothing written yet.
        {"DistanceTooFarBack", {0x78, 0x01, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01}},
        // Stored: LEN 1 with NLEN not its complement.
        {"StoredLengthCheck", {0x78, 0x01, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x41}},
        // Block type 3.
        {"ReservedBlockType", {0x78, 0x01, 0x07, 0x00}},
    };
    for (const auto& c : cases) {
        // Asking zlib first proves that the case really is invalid, so a mistake in a hand-made
        // stream does not pass for a decoder error.
        EXPECT_EQ(zlibInflate(c.stream, 100), std::nullopt) << c.name << " (zlib)";
        EXPECT_EQ(ours(c.stream, 100), std::nullopt) << c.name;
    }
}

// Streams damaged at random: whatever zlib makes of each, we make the same.
TEST(Inflate, AgreesWithZlibOnDamagedStreams) {
    std::mt19937 random(5);
    for (const DataCase& c : dataCases()) {
        const Bytes stream = zlibStream(c.data, 6, Z_DEFAULT_STRATEGY);
        for (int trial = 0; trial < 300; ++trial) {
            Bytes damaged = stream;
            // One to three bits are flipped. Two flips may hit the same bit and cancel out; the
            // comparison still holds, because both decoders then see an intact stream.
            for (int flips = 1 + trial % 3; flips > 0; --flips) {
                damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << random() % 8);
            }
            // The spare 64 bytes let a damaged stream yield somewhat more than the original data.
            // Both decoders get the same capacity, so they also have to agree on when the output
            // is full.
            const std::size_t capacity = c.data.size() + 64;
            EXPECT_EQ(ours(damaged, capacity), zlibInflate(damaged, capacity))
                << c.name << " trial " << trial;
        }
    }
}

// The region as a packed program holds it (the file's bytes, the rest zero) and as
// start-up leaves it.
Bytes unpacked(const Bytes& image, Bytes& region) {
    const Bytes stored = packedRegionImage(image);
    // Clears whatever an earlier use left in the region, since the area outside the packed bytes
    // has to start as zero.
    region.assign(kRegionSize, 0);
    std::copy(stored.begin(), stored.end(), region.begin() + kRegionPackedAt);
    EXPECT_TRUE(unpackRegionImage(region.data()));
    return stored;
}

TEST(RegionImage, APackedImageInflatesInPlaceAndTheRestOfTheAreaIsZero) {
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"Guide", guideText()},
        {"LargestRandom", randomBytes(kMaxImageSize, 256, 6)},
        {"LargestZeros", Bytes(kMaxImageSize, 0)},
        {"Small", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Bytes region;
        unpacked(c.image, region);
        const auto area = region.begin() + kRegionImageAt;
        EXPECT_TRUE(std::equal(c.image.begin(), c.image.end(), area)) << c.name;
        // The packed bytes lie in the same region, so this fails if unpacking leaves any of them
        // behind after the end of the image.
        EXPECT_TRUE(std::all_of(area + static_cast<long>(c.image.size()), region.end(),
                                [](std::uint8_t b) { return b == 0; }))
            << c.name;
        // Once unpacked the region holds its image as it is: unpacking again keeps it.
        EXPECT_TRUE(unpackRegionImage(region.data())) << c.name;
        EXPECT_TRUE(std::equal(c.image.begin(), c.image.end(), area)) << c.name;
    }
}

TEST(RegionImage, TheGuidePacksToLessThanHalf) {
    const Bytes guide = guideText();
    Bytes region;
    // The size compared includes what packedRegionImage puts before the stream, not the stream
    // alone.
    EXPECT_LT(unpacked(guide, region).size(), guide.size() / 2);
}

// The largest image whose last bytes code worse than they are long: its best stream would
// overwrite its own unread bytes in place, so the packer stores it in stored blocks.
TEST(RegionImage, AStreamThatCannotInflateInPlaceIsStoredInstead) {
    // Four values take about a quarter of their size when packed, while the random tail takes its
    // full 3000 bytes.
    Bytes image = randomBytes(kMaxImageSize, 4, 7);
    const Bytes tail = randomBytes(3000, 256, 8);
    std::copy(tail.begin(), tail.end(), image.end() - static_cast<long>(tail.size()));
    Bytes region;
    const Bytes stored = unpacked(image, region);
    // The exact size shows that the stored form was chosen; a deflated stream of this mostly
    // four-valued image would be far shorter.
    EXPECT_EQ(stored.size(), kRegionPackedSize + storedZlibStream(image).size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), region.begin() + kRegionImageAt));
}

TEST(RegionImage, ADamagedStreamIsRefused) {
    const Bytes guide = guideText();
    Bytes stored = packedRegionImage(guide);
    // One flipped bit in the middle of the packed bytes, with the length unchanged.
    stored[stored.size() / 2] ^= 0x10;
    Bytes region(kRegionSize, 0);
    std::copy(stored.begin(), stored.end(), region.begin() + kRegionPackedAt);
    EXPECT_FALSE(unpackRegionImage(region.data()));
}

TEST(RegionImage, AnImageStoredAsItIsStays) {
    const Bytes image = {9, 8, 7, 6};
    const Bytes stored = plainRegionImage(image);
    Bytes region(kRegionSize, 0);
    std::copy(stored.begin(), stored.end(), region.begin() + kRegionPackedAt);
    EXPECT_TRUE(unpackRegionImage(region.data()));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), region.begin() + kRegionImageAt));
}

}  // namespace
}  // namespace selfdoc
