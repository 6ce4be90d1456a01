// What the C++ library headers and the compiler reference from the C++ runtime. The stub is
// built without exceptions, so everything that would throw ends the program as an uncaught
// exception would, through abort() (which the OS part provides).
#include <bits/functexcept.h>

#include <cstdlib>
#include <new>

extern "C" {

// Static objects' destructors are never run: the program ends by exit_group, and none of
// them has anything to give back to the system that the end of the process does not.
int __cxa_atexit(void (*)(void*), void*, void*) noexcept {
    return 0;
}

[[noreturn]] void __cxa_pure_virtual() {
    std::abort();
}

void* __dso_handle = nullptr;

}  // extern "C"

namespace std {

const nothrow_t nothrow{};

void __throw_bad_alloc() {
    std::abort();
}
void __throw_bad_array_new_length() {
    std::abort();
}
void __throw_bad_function_call() {
    std::abort();
}
void __throw_length_error(const char*) {
    std::abort();
}
void __throw_logic_error(const char*) {
    std::abort();
}
void __throw_out_of_range(const char*) {
    std::abort();
}
void __throw_out_of_range_fmt(const char*, ...) {
    std::abort();
}
void __throw_invalid_argument(const char*) {
    std::abort();
}

}  // namespace std
