// Writes a packed program so that the target is either left as it was or complete: the bytes
// go to a temporary file beside it, which is renamed over it only when fully written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace selfdoc {

// Writes `bytes` to `path` with mode 0755. On failure nothing new is left behind and the
// answer says why.
std::optional<std::string> writeExecutableFile(const std::string& path,
                                               std::span<const std::uint8_t> bytes);

}  // namespace selfdoc
