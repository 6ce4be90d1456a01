// The standard library's default terminate handler prints the demangled name of an uncaught
// exception, which links the whole C++ demangler into every packed program. The viewer
// catches what it throws, so a plain abort is enough; the crash handler still restores the
// terminal on SIGABRT.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
