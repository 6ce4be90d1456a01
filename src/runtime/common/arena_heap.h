// The allocator behind operator new in programs without a C library.
#pragma once

#include <cstddef>

namespace selfdoc::runtime {

// A block of at least `bytes`, aligned to 16; null when the arena is used up.
void* allocate(std::size_t bytes) noexcept;
// Gives back a block from allocate(); null is ignored.
void release(void* payload) noexcept;

}  // namespace selfdoc::runtime
