#include "viewer/folded_search.h"

#include <algorithm>

namespace selfdoc {

FoldedSearch::FoldedSearch(std::span<const std::uint8_t> text)
    : text_(text), length_(static_cast<int>(text.size())) {
    const int m = length_;
    const auto& x = text_;
    badByte_.fill(static_cast<std::uint8_t>(m));
    for (int i = 0; i + 1 < m; ++i) {
        badByte_[x[i]] = static_cast<std::uint8_t>(m - 1 - i);
    }
    // suffix[i]: the length of the longest text suffix that also ends at i.
    std::array<int, kMaxLength> suffix{};
    suffix[m - 1] = m;
    int g = m - 1;
    int f = m - 1;
    for (int i = m - 2; i >= 0; --i) {
        if (i > g && suffix[i + m - 1 - f] < i - g) {
            suffix[i] = suffix[i + m - 1 - f];
        } else {
            g = std::min(g, i);
            f = i;
            while (g >= 0 && x[g] == x[g + m - 1 - f]) {
                --g;
            }
            suffix[i] = f - g;
        }
    }
    // A mismatch at i after the suffix x[i + 1 ..] matched moves the text to the next place
    // where that suffix, or a prefix that is a suffix of it, stands again.
    goodSuffix_.fill(static_cast<std::uint8_t>(m));
    int j = 0;
    for (int i = m - 1; i >= 0; --i) {
        if (suffix[i] == i + 1) {
            for (; j < m - 1 - i; ++j) {
                if (goodSuffix_[j] == m) {
                    goodSuffix_[j] = static_cast<std::uint8_t>(m - 1 - i);
                }
            }
        }
    }
    for (int i = 0; i + 1 < m; ++i) {
        goodSuffix_[m - 1 - suffix[i]] = static_cast<std::uint8_t>(m - 1 - i);
    }
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t byte = folded(static_cast<std::uint8_t>(b));
        lastByteShift_[static_cast<std::size_t>(b)] = byte == x[m - 1] ? 0 : badByte_[byte];
    }
}

int FoldedSearch::find(std::span<const std::uint8_t> bytes) const {
    const int m = length_;
    const int n = static_cast<int>(bytes.size());
    int at = 0;
    while (at <= n - m) {
        const int shift = lastByteShift_[bytes[at + m - 1]];
        if (shift == 1) {
            // Places that each move the text on by one byte, as in a line of the letter the
            // text repeats: taken as a run, where the next place is known before the look-up
            // of this one ends.
            do {
                ++at;
            } while (at <= n - m && lastByteShift_[bytes[at + m - 1]] == 1);
            continue;
        }
        if (shift != 0) {
            at += shift;
            continue;
        }
        int i = m - 2;
        while (i >= 0 && text_[i] == folded(bytes[at + i])) {
            --i;
        }
        if (i < 0) {
            return at;
        }
        const int badShift = badByte_[folded(bytes[at + i])] - (m - 1 - i);
        at += std::max<int>(goodSuffix_[i], badShift);
    }
    return -1;
}

}  // namespace selfdoc
