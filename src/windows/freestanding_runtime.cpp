// What the compiler and the standard headers expect of a C and C++ runtime, for a program
// linked without one (-nostdlib): the memory functions the compiler emits calls to, operator
// new from a fixed arena (the viewer allocates nothing after start-up, and the deleting
// destructors of its polymorphic classes only need operator delete to exist), the
// pure-virtual trap, and the standard library's throw helpers, which end the program since
// nothing here throws or catches (-fno-exceptions).
#include <windows.h>

#include <cstddef>

extern "C" {

// Built with -fno-builtin and -fno-tree-loop-distribute-patterns, so these loops are not
// themselves turned back into calls of the functions they define.
void* memcpy(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    while (count-- > 0) {
        *t++ = *f++;
    }
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    if (t < f) {
        while (count-- > 0) {
            *t++ = *f++;
        }
    } else {
        while (count-- > 0) {
            t[count] = f[count];
        }
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    while (count-- > 0) {
        *t++ = static_cast<unsigned char>(value);
    }
    return to;
}

int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}

std::size_t strlen(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

void __cxa_pure_virtual() {
    ExitProcess(3);
}

}  // extern "C"

namespace {

constexpr std::size_t kArenaSize = 16 * 1024;
alignas(16) unsigned char arena[kArenaSize];
std::size_t arenaUsed = 0;

}  // namespace

void* operator new(std::size_t size) {
    const std::size_t rounded = (size + 15) & ~std::size_t{15};
    if (rounded > kArenaSize - arenaUsed) {
        ExitProcess(3);
    }
    void* block = arena + arenaUsed;
    arenaUsed += rounded;
    return block;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

// The arena is never given back: blocks live as long as the program.
void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}

namespace std {

[[noreturn]] void __throw_bad_optional_access() {
    ExitProcess(3);
}
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
    ExitProcess(3);
}
[[noreturn]] void __throw_length_error(const char*) {
    ExitProcess(3);
}
[[noreturn]] void __throw_bad_alloc() {
    ExitProcess(3);
}

}  // namespace std
