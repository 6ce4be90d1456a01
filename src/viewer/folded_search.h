// Finding a search text in a line in time linear in the line's length, whatever the text and
// the line: Boyer-Moore over bytes folded as Find folds them (letters a to z as capitals),
// with the bad-byte rule read through the folding table and the good-suffix rule, stopping at
// the first match. The tables are made once for a search and serve every line.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "viewer/input_field.h"

namespace selfdoc {

// Letters a to z count as their capitals; every other byte as itself. Always inlined: a
// search asks it of each byte it compares, and at -Oz a call costs more than the compare.
[[gnu::always_inline]] constexpr std::uint8_t folded(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 0x20) : byte;
}

class FoldedSearch {
  public:
    static constexpr int kMaxLength = kMaxFieldCapacity;

    // `text` holds folded bytes; 1 to kMaxLength of them.
    explicit FoldedSearch(std::span<const std::uint8_t> text);

    // Whether the text stands anywhere in `bytes`, each byte folded before it is compared.
    bool occursIn(std::span<const std::uint8_t> bytes) const { return find(bytes) >= 0; }
    // Where it first stands in `bytes`, or -1.
    int find(std::span<const std::uint8_t> bytes) const;

  private:
    std::span<const std::uint8_t> text_;
    int length_;
    std::array<std::uint8_t, 256> badByte_{};            // shift for a folded byte
    std::array<std::uint8_t, kMaxLength> goodSuffix_{};  // shift for a mismatch at i
    // For each byte as it stands in the line, the shift when it is under the text's last
    // byte and differs from it once folded (the bad-byte rule's), 0 when it matches: most
    // places are passed over on one look-up.
    std::array<std::uint8_t, 256> lastByteShift_{};
};

}  // namespace selfdoc
