// Writes a packed program or page so that the target is either left as it was or complete: the
// bytes go to a temporary file beside it, which is renamed over it only when fully written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace selfdoc {

inline constexpr unsigned kExecutableMode = 0755;  // a packed program
inline constexpr unsigned kPageMode = 0644;        // a packed page

// Writes `bytes` to `path` with `mode`. On failure nothing new is left behind and the answer
// says why.
std::optional<std::string> writeOutputFile(const std::string& path,
                                           std::span<const std::uint8_t> bytes, unsigned mode);

}  // namespace selfdoc
