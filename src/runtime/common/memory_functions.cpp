// The memory functions the compiler calls for copies, moves and fills. Built with
// -fno-builtin and -fno-tree-loop-distribute-patterns, so that no loop here is turned back
// into a call of the function it is in. No C library header is included: their C++
// overloads (strchr) would clash with the C definitions here.
#include <cstddef>

extern "C" {

// A runtime that has these three in assembly defines SELFDOC_RUNTIME_MEMORY_MOVES (DOS, where
// the compiler's form of these loops addresses 16 bits only).
#ifndef SELFDOC_RUNTIME_MEMORY_MOVES
void* memcpy(void* __restrict to, const void* __restrict from, std::size_t count) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- > 0) {
        *out++ = *in++;
    }
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out < in) {
        while (count-- > 0) {
            *out++ = *in++;
        }
    } else {
        while (count-- > 0) {
            out[count] = in[count];
        }
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- > 0) {
        *out++ = static_cast<unsigned char>(value);
    }
    return to;
}
#endif

int memcmp(const void* left, const void* right, std::size_t count) noexcept {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b) {
            return *a < *b ? -1 : 1;
        }
    }
    return 0;
}

void* memchr(const void* bytes, int wanted, std::size_t count) noexcept {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (; count > 0; --count, ++at) {
        if (*at == static_cast<unsigned char>(wanted)) {
            return const_cast<unsigned char*>(at);
        }
    }
    return nullptr;
}

std::size_t strlen(const char* text) noexcept {
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

char* strchr(const char* text, int wanted) noexcept {
    for (;; ++text) {
        if (*text == static_cast<char>(wanted)) {
            return const_cast<char*>(text);
        }
        if (*text == '\0') {
            return nullptr;
        }
    }
}

}  // extern "C"
