#include "base/call_targets.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct CallCase {
    const char* what;
    CallStyle style;
    Bytes code, absolute;
};

// Each byte as the instruction's encoding has it: x86 little-endian rel32 after E8, ARM BL
// as a little-endian word 0x94000000 | imm26.
const CallCase kCases[] = {
    {"an x86 call forward, at offset 3",
     CallStyle::X86_64,
     {0x90, 0x90, 0x90, 0xE8, 0x10, 0, 0, 0},
     {0x90, 0x90, 0x90, 0xE8, 0x18, 0, 0, 0}},
    {"an x86 call backward to the start",
     CallStyle::X86_64,
     {0x90, 0xE8, 0xFA, 0xFF, 0xFF, 0xFF},
     {0x90, 0xE8, 0x00, 0x00, 0x00, 0x00}},
    {"an E8 inside a rewritten target is not a call",
     CallStyle::X86_64,
     {0xE8, 0xE8, 0, 0, 0, 0x90},
     {0xE8, 0xED, 0, 0, 0, 0x90}},
    {"an x86 call cut short by the end stays",
     CallStyle::X86_64,
     {0x90, 0xE8, 1, 2, 3},
     {0x90, 0xE8, 1, 2, 3}},
    {"an ARM BL forward, at word 2",
     CallStyle::Aarch64,
     {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0x94},
     {0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0x94}},
    {"an ARM BL backward wraps within its 26 bits",
     CallStyle::Aarch64,
     {0x1F, 0x20, 0x03, 0xD5, 0xFF, 0xFF, 0xFF, 0x97},
     {0x1F, 0x20, 0x03, 0xD5, 0x00, 0x00, 0x00, 0x94}},
    {"an ARM B (no link) stays",
     CallStyle::Aarch64,
     {0, 0, 0, 0, 5, 0, 0, 0x14},
     {0, 0, 0, 0, 5, 0, 0, 0x14}},
};

TEST(CallTargets, TargetsBecomeOffsetsFromTheStartAndComeBack) {
    for (const CallCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Bytes code = c.code;
        absoluteCallTargets(c.style, code.data(), code.size());
        EXPECT_EQ(code, c.absolute);
        relativeCallTargets(c.style, code.data(), code.size());
        EXPECT_EQ(code, c.code);
    }
}

// Any bytes at all come back as they were, whatever looks like a call among them: dense in
// E8 bytes and BL words, of every length around a word.
TEST(CallTargets, AnyBytesComeBackExactly) {
    std::mt19937 random(27);
    for (const CallStyle style : {CallStyle::X86_64, CallStyle::Aarch64}) {
        for (std::size_t size = 0; size < 300; ++size) {
            Bytes code(size);
            for (auto& byte : code) {
                const unsigned pick = random() % 4;
                byte = pick == 0 ? 0xE8 : pick == 1 ? 0x94 : static_cast<std::uint8_t>(random());
            }
            Bytes copy = code;
            absoluteCallTargets(style, copy.data(), copy.size());
            relativeCallTargets(style, copy.data(), copy.size());
            ASSERT_EQ(copy, code) << "size " << size;
        }
    }
}

}  // namespace
}  // namespace selfdoc
