// operator new and delete for programs without a C library, from the arena.
#include <bits/functexcept.h>

#include <cstddef>
#include <new>

#include "runtime/common/arena_heap.h"

namespace {

// The arena reports exhaustion as null, but plain new must not return null. __throw_bad_alloc
// aborts here, so a caller never sees the failure.
void* allocateOrFail(std::size_t bytes) {
    void* payload = selfdoc::runtime::allocate(bytes);
    if (payload == nullptr) {
        std::__throw_bad_alloc();
    }
    return payload;
}

}  // namespace

void* operator new(std::size_t bytes) {
    return allocateOrFail(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocateOrFail(bytes);
}
// The nothrow forms hand the null on, and the caller has to test for it.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return selfdoc::runtime::allocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return selfdoc::runtime::allocate(bytes);
}
void operator delete(void* payload) noexcept {
    selfdoc::runtime::release(payload);
}
void operator delete[](void* payload) noexcept {
    selfdoc::runtime::release(payload);
}
// The size is not needed: the header in front of the payload holds the block's own.
void operator delete(void* payload, std::size_t) noexcept {
    selfdoc::runtime::release(payload);
}
void operator delete[](void* payload, std::size_t) noexcept {
    selfdoc::runtime::release(payload);
}
