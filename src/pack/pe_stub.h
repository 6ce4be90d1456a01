// Patching the Windows viewer stub, a PE program: the region is written as in any stub, and
// then, when the stub's optional header holds a checksum (the linker sets one), it is made
// right for the new bytes, so that a loader or a tool that checks it accepts the program.
// A stub that is not a well-formed PE is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

// Where the PE checksum field of `program` is, or a refusal when it is not a PE program.
Outcome<std::size_t> peChecksumOffset(std::span<const std::uint8_t> program);

// The PE checksum of `program` with the field at `checksumOffset` counted as zero: the sum of
// its 16-bit little-endian words folded to 16 bits, plus the file's length.
std::uint32_t peChecksum(std::span<const std::uint8_t> program, std::size_t checksumOffset);

Outcome<std::vector<std::uint8_t>> patchPeStub(std::span<const std::uint8_t> stub,
                                               const TitleText& title,
                                               std::span<const std::uint8_t> image);

}  // namespace selfdoc
