// The Windows part of the runtime: the end of the program that the common part's abort()
// stands for, through kernel32.
#include <windows.h>

#include <cstdlib>

extern "C" [[noreturn]] void abort() noexcept {
    ExitProcess(3);
}
