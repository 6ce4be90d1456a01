/*
 * Scans code for call instructions and adds each one's position to its operand, or subtracts it
 * again. Both directions share one scan, which must pick the same places for the way back to be
 * exact.
 */
#include "base/call_targets.h"

namespace selfdoc {
namespace {

std::uint32_t readWord(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void writeWord(std::uint8_t* at, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) {
        at[k] = static_cast<std::uint8_t>(word >> 8 * k);
    }
}

// `sign` +1 makes targets absolute, -1 relative again.
void rewriteCalls(CallStyle style, std::uint8_t* code, std::size_t size, std::uint32_t sign) {
    constexpr std::uint8_t kX86Call = 0xE8;
    constexpr std::uint32_t kArmCallOpcode = 0x25;  // BL: the word's top six bits
    constexpr std::uint32_t kArmTargetMask = 0x03FFFFFF;
    if (style == CallStyle::X86_64) {
        for (std::size_t at = 0; at + 5 <= size; ++at) {
            if (code[at] == kX86Call) {
                // A call at offset 10 with rel32 32 becomes 15 + 32 = 47.
                const auto next = static_cast<std::uint32_t>(at + 5);
                writeWord(code + at + 1, readWord(code + at + 1) + sign * next);
                // Steps over the operand, whose changed bytes might look like a call in one
                // direction only.
                at += 4;
            }
        }
        return;
    }
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        const std::uint32_t word = readWord(code + at);
        if (word >> 26 == kArmCallOpcode) {
            // The sum may carry into the opcode bits; the mask below keeps those, so the way back
            // recognises the word.
            const std::uint32_t target = word + sign * static_cast<std::uint32_t>(at / 4);
            writeWord(code + at, (word & ~kArmTargetMask) | (target & kArmTargetMask));
        }
    }
}

}  // namespace

void absoluteCallTargets(CallStyle style, std::uint8_t* code, std::size_t size) {
    rewriteCalls(style, code, size, 1);
}

void relativeCallTargets(CallStyle style, std::uint8_t* code, std::size_t size) {
    // Multiplying by 2^32 - 1 subtracts modulo 2^32.
    rewriteCalls(style, code, size, static_cast<std::uint32_t>(-1));
}

}  // namespace selfdoc
