/*
 * Tests how a WebAssembly module loses the unused end of its reserved region. Each module is built
 * around a data segment that holds a filled region, the region is located by its magic, and
 * trimModuleRegion gets the module, that offset and the count of bytes in use. It returns either
 * the shorter module or a PackError. A trimmed module must give the same starting memory as
 * before, and a refused one must say why.
 */
#include "pack/module_trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/stub_region.h"
#include "support/wasm_module.h"

namespace selfdoc {
namespace {

using test::Bytes;
using test::DataSegment;

constexpr std::size_t kUsed = kRegionHeaderSize + kTitleLength + 300;

// A region as patchStub leaves it: the header, a title and an image of 300 bytes, zeros.
Bytes patchedRegion() {
    Bytes region = test::emptyRegion();
    // The bytes after the header are cleared first, since a nonzero byte past the used part makes
    // the trim refuse the module.
    std::fill(region.begin() + kRegionHeaderSize, region.end(), 0);
    for (std::size_t i = kRegionHeaderSize; i < kUsed; ++i) {
        region[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return region;
}

Bytes join(Bytes a, const Bytes& b, const Bytes& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

std::size_t regionAt(const Bytes& module) {
    // If the magic is absent, the search ends at module.end() and the result is module.size().
    return static_cast<std::size_t>(
        std::search(module.begin(), module.end(), kRegionMagic.begin(), kRegionMagic.end()) -
        module.begin());
}

TEST(TrimModuleRegion, DropsTheRegionsUnusedSpaceAndKeepsTheStartingMemory) {
    // [segments, bytes the data section loses besides the region's space]
    const Bytes region = patchedRegion();
    // A segment is given as mode, memory offset and bytes; mode 1 is passive and has no address of
    // its own.
    const std::vector<std::vector<DataSegment>> cases = {
        {{0, 1024, join({1, 2, 3}, region, {9, 8, 7})}, {0, 300000, {5, 5}}},
        {{1, 0, {4, 4}}, {0, 64, join({}, region, {6})}},  // a passive segment stays as it was
        {{0, 2048, join({7}, region, {})}},                // nothing after the region
    };
    for (const auto& segments : cases) {
        const Bytes module = test::wasmModule(segments);
        const auto trimmed = trimModuleRegion(module, regionAt(module), kUsed);
        ASSERT_TRUE(std::holds_alternative<Bytes>(trimmed)) << std::get<PackError>(trimmed).message;
        const Bytes& out = std::get<Bytes>(trimmed);
        EXPECT_EQ(test::startingMemory(out), test::startingMemory(module));
        // Bytes that follow the region must keep their address, so they need a segment of their
        // own, whose header costs a little. Less than 32 bytes may be lost to this.
        EXPECT_LT(out.size() + (kRegionSize - kUsed) - 32, module.size());
        EXPECT_LT(out.size(), module.size() - (kRegionSize - kUsed) + 32);
        // The sections around the data stay byte for byte.
        EXPECT_TRUE(std::equal(module.begin(), module.begin() + 14, out.begin()));
        EXPECT_TRUE(std::equal(module.end() - 8, module.end(), out.end() - 8));
    }
}

TEST(TrimModuleRegion, RefusesWhatItCannotTrimSafely) {
    const Bytes region = patchedRegion();
    Bytes dirty = region;
    dirty[kUsed + 5] = 0xA5;
    const Bytes good = test::wasmModule({{0, 1024, join({1}, region, {2})}});
    Bytes notWasm = good;
    notWasm[1] = 'b';
    // Three bytes fewer leave a section whose declared length reaches beyond the file.
    const Bytes cut(good.begin(), good.end() - 3);
    const struct {
        const char* name;
        Bytes module;
        std::size_t used;
        std::string says;
    } cases[] = {
        {"bytes past the image", test::wasmModule({{0, 1024, join({1}, dirty, {2})}}), kUsed,
         "past the image"},
        {"a passive region", test::wasmModule({{1, 0, region}}), kUsed, "not active"},
        {"no WebAssembly", notWasm, kUsed, "no WebAssembly module"},
        {"cut short", cut, kUsed, "runs past the end"},
        {"more used than the region", good, kRegionSize + 1, "does not lie in the file"},
    };
    for (const auto& c : cases) {
        const auto trimmed = trimModuleRegion(c.module, regionAt(c.module), c.used);
        ASSERT_TRUE(std::holds_alternative<PackError>(trimmed)) << c.name;
        EXPECT_NE(std::get<PackError>(trimmed).message.find(c.says), std::string::npos)
            << c.name << ": " << std::get<PackError>(trimmed).message;
    }
}

}  // namespace
}  // namespace selfdoc
