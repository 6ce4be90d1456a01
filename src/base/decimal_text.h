// A number in decimal. Digit by digit, where the packed program is concerned: std::to_string
// brings a 200-byte table of digit pairs into every program.
#pragma once

#include <cstddef>
#include <string>

namespace selfdoc {

// The longest decimal a long long has: a sign and 19 digits.
inline constexpr std::size_t kMaxDecimalLength = 20;

// Writes `number` in decimal to `out` (room for kMaxDecimalLength characters); answers how
// many it wrote.
constexpr std::size_t formatDecimal(long long number, char* out) {
    // Counted as unsigned, so that the most negative number has its digits too.
    unsigned long long magnitude = static_cast<unsigned long long>(number);
    std::size_t length = 0;
    if (number < 0) {
        out[length++] = '-';
        magnitude = 0 - magnitude;
    }
    char digits[kMaxDecimalLength];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        out[length++] = digits[--count];
    }
    return length;
}

inline void appendDecimal(std::string& text, long long number) {
    char digits[kMaxDecimalLength];
    text.append(digits, formatDecimal(number, digits));
}

}  // namespace selfdoc
