// Writes a packed DOS program from the DOS viewer stub, an MZ program whose file ends with the
// region's header, its title, packed word and the image's header, all zero (src/runtime/dos/program.ld,
// src/image/stub_region_dos.S); the program makes its own room for the rest of the region
// when it starts. The program is the stub up to the region's contents, then the title and
// the stored image (the packed word and what follows); the header's two size fields (bytes in the last 512-byte page, pages) are set
// for the new length, which is all DOS loads. A stub that is not such an MZ program is
// refused.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

Outcome<std::vector<std::uint8_t>> patchMzStub(std::span<const std::uint8_t> stub,
                                               const TitleText& title,
                                               std::span<const std::uint8_t> image);

}  // namespace selfdoc
