// Writes a packed Linux program from an ELF viewer stub (64-bit, little-endian) whose region
// header is the last byte of the file that its loaded segment maps, the rest of the region
// being zero-filled memory of that segment (src/runtime/linux/program.ld). The program is
// the stub up to the header, then the title and the image; the segment's file size grows to
// cover them, its memory size keeps the whole region, and the section headers, which would
// lie past the new end, are dropped (the loader does not need them).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

Outcome<std::vector<std::uint8_t>> patchElfStub(std::span<const std::uint8_t> stub,
                                                const TitleText& title,
                                                std::span<const std::uint8_t> image);

}  // namespace selfdoc
