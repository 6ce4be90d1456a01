// What the compiler and the standard headers expect of a C and C++ runtime, for a program
// linked without one (-nostdlib): the memory functions the compiler emits calls to, the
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
