// The viewer module as the page carries it: deflated in the zlib format, which a browser
// inflates with its own DecompressionStream("deflate"), so the page holds no inflater.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// `module` deflated at libdeflate's best compression, with the zlib header and checksum, so a
// damaged page fails to inflate instead of starting a damaged viewer.
Outcome<std::vector<std::uint8_t>> deflateModule(std::span<const std::uint8_t> module);

}  // namespace selfdoc
