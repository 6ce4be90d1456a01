// Software interrupts from the 16-bit viewer: the BIOS and DOS services take their arguments
// in the registers and answer in them and in the carry flag. Only the DOS program includes
// this (it is i386 code for real mode).
//
// The program's memory is one segment, its PSP's (runtime/dos/program.ld), so a pointer
// below 64 KB is also the offset a service takes with DS = ES = that segment; memory above
// is passed as a segment and an offset of its own (farPointer).
#pragma once

#include <cstdint>

namespace selfdoc::dos {

struct Registers {
    std::uint32_t ax = 0;
    std::uint32_t bx = 0;
    std::uint32_t cx = 0;
    std::uint32_t dx = 0;
    std::uint32_t si = 0;
    std::uint32_t di = 0;
};

constexpr std::uint32_t word(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint32_t>(high) << 8 | low;
}

// Calls interrupt `N`; true when it answered with the carry flag set. The service may change
// any general register; BP is kept for the compiler.
template <std::uint8_t N>
inline bool callInterrupt(Registers& r) {
    bool carry = false;
    asm volatile("pushl %%ebp\n\tint %[n]\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                   "=@ccc"(carry)
                 : [n] "i"(N)
                 : "memory");
    return carry;
}

// As callInterrupt, with DS set to the segment in SI for the call (a service reading DS:DX).
template <std::uint8_t N>
inline bool callInterruptWithDs(Registers& r) {
    bool carry = false;
    asm volatile(
        "pushw %%ds\n\tmovw %%si, %%ds\n\tpushl %%ebp\n\tint %[n]\n\tpopl %%ebp\n\tpopw %%ds"
        : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), "=@ccc"(carry)
        : [n] "i"(N)
        : "memory");
    return carry;
}

// The program's segment: its PSP's, which CS, DS, ES and SS all hold.
inline std::uint16_t programSegment() {
    std::uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// A word of the program's PSP, which lies at offset 0 of its segment.
inline std::uint16_t pspWord(std::uint32_t offset) {
    std::uint16_t value;
    asm volatile("movw (%k1), %w0" : "=r"(value) : "r"(offset) : "memory");
    return value;
}

// The PSP's bytes from `offset` on, as a pointer the compiler does not take for null.
inline const std::uint8_t* pspBytes(std::uint32_t offset) {
    const std::uint8_t* at;
    asm("" : "=r"(at) : "0"(offset));
    return at;
}

struct FarPointer {
    std::uint16_t segment;
    std::uint16_t offset;  // below 16
};

// `at` as a segment and an offset below 16, so that a service reaches up to 64 KB - 16 from it.
inline FarPointer farPointer(const void* at) {
    const auto linear = reinterpret_cast<std::uint32_t>(at);
    return {static_cast<std::uint16_t>(programSegment() + (linear >> 4)),
            static_cast<std::uint16_t>(linear & 15)};
}

}  // namespace selfdoc::dos
