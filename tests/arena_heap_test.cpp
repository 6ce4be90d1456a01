/*
 * Exercises the arena's allocate and release, first with a long random mix and then with a few
 * fixed calls. The heap is reached through free functions, so its state outlives a test, and each
 * test gives back what it took.
 */
#include "runtime/common/arena_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace selfdoc::runtime {
namespace {

// 4 MiB less 64 bytes, 4,194,240: a request this large succeeds only if the free space is in one
// piece.
constexpr std::size_t kNearlyAll = (std::size_t{4} << 20) - 64;

struct Held {
    unsigned char* at;
    std::size_t size;
    unsigned char fill;
};

bool intact(const Held& block) {
    for (std::size_t k = 0; k < block.size; ++k) {
        if (block.at[k] != block.fill) {
            return false;
        }
    }
    return true;
}

// Random allocations and frees: every block aligned to 16, none overlapping another (each
// keeps the bytes written into it), and once all are freed the arena is one piece again.
TEST(ArenaHeap, BlocksStayApartAndFreedSpaceJoinsUp) {
    std::mt19937 random(15);
    std::vector<Held> held;
    for (int step = 0; step < 4000; ++step) {
        // An empty list always allocates, which also keeps the modulo below from dividing by zero.
        // Otherwise about two steps in three allocate, up to 150 blocks.
        if (held.empty() || (held.size() < 150 && random() % 3 != 0)) {
            // One size in five ranges up to 39,999 bytes, the rest up to 199; zero can come up and
            // must still give an aligned, non-null block.
            const std::size_t size = random() % 5 == 0 ? random() % 40000 : random() % 200;
            auto* at = static_cast<unsigned char*>(allocate(size));
            ASSERT_NE(at, nullptr) << "step " << step;
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u);
            const auto fill = static_cast<unsigned char>(step);
            std::memset(at, fill, size);
            held.push_back({at, size, fill});
        } else {
            const std::size_t pick = random() % held.size();
            ASSERT_TRUE(intact(held[pick])) << "step " << step;
            release(held[pick].at);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    for (const Held& block : held) {
        ASSERT_TRUE(intact(block));
        release(block.at);
    }
    void* all = allocate(kNearlyAll);
    EXPECT_NE(all, nullptr);
    release(all);
}

TEST(ArenaHeap, MoreThanTheArenaIsRefusedAndAFreedBlockIsUsedAgain) {
    EXPECT_EQ(allocate(kNearlyAll + 1000), nullptr);
    void* first = allocate(100);
    void* second = allocate(100);
    release(first);
    // The 90 bytes fit where the freed 100 were, so the same address must come back while the
    // second block is still held.
    void* again = allocate(90);
    EXPECT_EQ(again, first);
    release(again);
    release(second);
    release(nullptr);
}

}  // namespace
}  // namespace selfdoc::runtime
