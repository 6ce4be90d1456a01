// zlib's own inflate, as the reference the inflater's tests and fuzz target compare with.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace selfdoc::testing {

// What zlib makes of a zlib stream given room for `capacity` bytes: the output, or nothing
// when it refuses the stream or the output does not fit.
inline std::optional<std::vector<std::uint8_t>> zlibInflate(const std::vector<std::uint8_t>& stream,
                                                            std::size_t capacity) {
    std::vector<std::uint8_t> out(capacity + 1);
    uLongf size = out.size();
    uLong used = stream.size();
    if (uncompress2(out.data(), &size, stream.data(), &used) != Z_OK || size > capacity) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

}  // namespace selfdoc::testing
