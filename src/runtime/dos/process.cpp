// The DOS part of the runtime: the end of the program that the common part's abort() stands
// for, through DOS (21h, 4Ch), with status 3 as on the other systems.
#include <cstdlib>

extern "C" [[noreturn]] void abort() noexcept {
    asm volatile("movw $0x4C03, %ax\n\tint $0x21");
    __builtin_unreachable();
}
