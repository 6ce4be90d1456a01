/*
 * Makes the file calls through interrupt 21h, with the function number in AH, and returns the
 * carry flag together with AX.
 */
#include "dos/int21_file_calls.h"

#include "dos/real_mode_calls.h"

namespace selfdoc {
namespace {

using dos::Registers;
using dos::word;

constexpr std::uint8_t kDos = 0x21;

DosAnswer answer(bool carry, const Registers& r) {
    return {carry, static_cast<std::uint16_t>(r.ax)};
}

DosAnswer nameCall(std::uint32_t ax, const std::uint8_t* name) {
    Registers r;
    r.ax = ax;
    // DOS reads only DX, the low 16 bits, and takes DS as the segment, hence the rule that a name
    // lies below 64 KB.
    r.dx = reinterpret_cast<std::uint32_t>(name);
    const bool carry = dos::callInterrupt<kDos>(r);
    return answer(carry, r);
}

}  // namespace

DosAnswer Int21FileCalls::create(const std::uint8_t* name) {
    return nameCall(word(0x3C, 0), name);  // CX = 0: a normal file
}

DosAnswer Int21FileCalls::openForWriting(const std::uint8_t* name) {
    return nameCall(word(0x3D, 0x02), name);
}

DosAnswer Int21FileCalls::write(std::uint16_t handle, const std::uint8_t* data,
                                std::uint16_t count) {
    // The data may lie above 64 KB: linear 12345h becomes the program's segment + 1234h, offset 5.
    // As the offset is at most 15, a 32 KB piece cannot run past the segment's end.
    const dos::FarPointer at = dos::farPointer(data);
    Registers r;
    r.ax = word(0x40, 0);
    r.bx = handle;
    r.cx = count;
    r.dx = at.offset;
    r.si = at.segment;
    const bool carry = dos::callInterruptWithDs<kDos>(r);
    return answer(carry, r);
}

DosAnswer Int21FileCalls::close(std::uint16_t handle) {
    Registers r;
    r.ax = word(0x3E, 0);
    r.bx = handle;
    const bool carry = dos::callInterrupt<kDos>(r);
    return answer(carry, r);
}

}  // namespace selfdoc
