// The allocator behind operator new (operator_new.cpp) over a static arena: first fit from a free
// list kept in address order, neighbours merged when a block is freed. The arena is
// zero-initialised storage, so it costs the program file nothing; only the pages used are ever
// touched. The viewer allocates little (the plain-text form of the document is the largest, under
// 256 KiB), so this stays small and simple; running out ends the program as a failed allocation
// does.
#include "runtime/common/arena_heap.h"

#include <cstddef>
#include <cstdint>

namespace {

// A stub may ask for less (DOS, where the viewer allocates nothing and the arena would lie
// in the program's first 64 KB).
#ifdef SELFDOC_ARENA_SIZE
constexpr std::size_t kArenaSize = SELFDOC_ARENA_SIZE;
#else
constexpr std::size_t kArenaSize = std::size_t{4} << 20;
#endif
constexpr std::size_t kGrain = 16;  // the alignment of every block, as malloc's

struct Block {
    std::size_t size;  // in bytes, this header included
    Block* next;       // the next free block, in address order
};
static_assert(sizeof(Block) <= kGrain);

alignas(kGrain) unsigned char gArena[kArenaSize];
std::size_t gBumped = 0;  // bytes of the arena handed out at least once
Block* gFree = nullptr;

unsigned char* payloadOf(Block* block) {
    return reinterpret_cast<unsigned char*>(block) + kGrain;
}

Block* blockOf(void* payload) {
    return reinterpret_cast<Block*>(static_cast<unsigned char*>(payload) - kGrain);
}

unsigned char* endOf(Block* block) {
    return reinterpret_cast<unsigned char*>(block) + block->size;
}

}  // namespace

namespace selfdoc::runtime {

void* allocate(std::size_t bytes) noexcept {
    if (bytes > kArenaSize) {
        return nullptr;
    }
    const std::size_t size = (bytes + 2 * kGrain - 1) / kGrain * kGrain;
    for (Block** link = &gFree; *link != nullptr; link = &(*link)->next) {
        Block* block = *link;
        if (block->size < size) {
            continue;
        }
        if (block->size - size >= 2 * kGrain) {
            auto* rest = reinterpret_cast<Block*>(reinterpret_cast<unsigned char*>(block) + size);
            rest->size = block->size - size;
            rest->next = block->next;
            block->size = size;
            *link = rest;
        } else {
            *link = block->next;
        }
        return payloadOf(block);
    }
    if (kArenaSize - gBumped < size) {
        return nullptr;
    }
    auto* block = reinterpret_cast<Block*>(gArena + gBumped);
    block->size = size;
    gBumped += size;
    return payloadOf(block);
}

void release(void* payload) noexcept {
    if (payload == nullptr) {
        return;
    }
    Block* block = blockOf(payload);
    Block* before = nullptr;
    Block** link = &gFree;
    while (*link != nullptr && *link < block) {
        before = *link;
        link = &before->next;
    }
    Block* after = *link;
    block->next = after;
    if (after != nullptr && endOf(block) == reinterpret_cast<unsigned char*>(after)) {
        block->size += after->size;
        block->next = after->next;
    }
    if (before != nullptr && endOf(before) == reinterpret_cast<unsigned char*>(block)) {
        before->size += block->size;
        before->next = block->next;
        block = before;
    } else {
        *link = block;
    }
    // A free block at the arena's used end goes back to it, so that end stays one piece.
    if (endOf(block) == gArena + gBumped) {
        Block** last = &gFree;
        while (*last != block) {
            last = &(*last)->next;
        }
        *last = nullptr;
        gBumped -= block->size;
    }
}

}  // namespace selfdoc::runtime
