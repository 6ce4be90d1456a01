// Writes a packed program or page so that the target is either left as it was or complete: the
// bytes go to a temporary file beside it, which is renamed over it only when fully written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pack/pack_error.h"

namespace selfdoc {

// Writes `bytes` to `path` with `mode`. On failure nothing new is left behind and the error
// (without a subject) says why.
Status writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode);

}  // namespace selfdoc
