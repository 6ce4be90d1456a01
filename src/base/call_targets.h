// Rewrites the targets of a machine's call instructions in code, from relative to absolute
// and back, before code is deflated and after it is inflated. Calls of one function from
// many places then carry one same target, which deflate finds as a repeat.
//
// Every instruction that looks like a call is rewritten, whether it is one or not (a byte
// 0xE8 inside another x86 instruction, a constant among ARM code): the rewrite is a
// bijection either way, so the way back restores every byte, and a few false calls only cost
// a few bytes of compression.
//   x86_64    E8 rel32 (call): rel32 becomes its offset from the code's start, position + 5
//             + rel32, modulo 2^32; the scan steps over the four bytes it rewrote.
//   aarch64   BL imm26 (top six bits 100101): imm26 becomes (position / 4 + imm26) modulo
//             2^26, at every aligned word.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

enum class CallStyle { X86_64, Aarch64 };

// The call style of the machine this is compiled for.
#if defined(__x86_64__)
inline constexpr CallStyle kOwnCallStyle = CallStyle::X86_64;
#elif defined(__aarch64__)
inline constexpr CallStyle kOwnCallStyle = CallStyle::Aarch64;
#endif

// Absolute targets, for deflating: `code` holds `size` bytes of code that starts at offset 0.
void absoluteCallTargets(CallStyle style, std::uint8_t* code, std::size_t size);

// The way back, after inflating.
void relativeCallTargets(CallStyle style, std::uint8_t* code, std::size_t size);

}  // namespace selfdoc
