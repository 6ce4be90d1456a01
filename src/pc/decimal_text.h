// A number in decimal, appended to a text. Digit by digit, where the packed program is
// concerned: std::to_string brings a 200-byte table of digit pairs into every program.
#pragma once

#include <string>

namespace selfdoc {

inline void appendDecimal(std::string& text, long long number) {
    // Counted as unsigned, so that the most negative number has its digits too.
    unsigned long long magnitude = static_cast<unsigned long long>(number);
    if (number < 0) {
        text += '-';
        magnitude = 0 - magnitude;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        text += digits[--count];
    }
}

}  // namespace selfdoc
