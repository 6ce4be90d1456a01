// Little-endian fields of the stub files the packer patches (ELF, PE, the region's header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace selfdoc {

// The `size`-byte little-endian number at `at`; the caller has checked the bounds.
inline std::uint64_t readLittle(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

inline void writeLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value,
                        int size) {
    for (int k = 0; k < size; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

}  // namespace selfdoc
