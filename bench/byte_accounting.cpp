/*
 * Walks a terminal output stream once from left to right, splitting it into single bytes, two or
 * three byte escapes and CSI sequences, and adds each piece's length to one kind's total. The
 * final byte of a CSI sequence, or the byte after ESC otherwise, picks the kind. Each step adds as
 * many bytes as it moves past, which keeps the totals equal to the input's size.
 */
#include "byte_accounting.h"

#include <cstring>

namespace selfdoc::bench {

// The names stand in the order of Spend's enumerators, which index them.
const char* spendName(Spend spend) {
    constexpr const char* kNames[kSpends] = {"text",   "colour", "moves",  "erase",
                                             "scroll", "shift",  "repeat", "other"};
    return kNames[static_cast<std::size_t>(spend)];
}

namespace {

Spend controlSequenceSpend(char final, bool privateMode) {
    if (privateMode) {
        return Spend::Other;  // CSI ? ... h and the like
    }
    struct Row {
        const char* finals;
        Spend spend;
    };
    constexpr Row kRows[] = {
        {"m", Spend::Colour},  {"HfABCDEFGd`ae", Spend::Moves},
        {"JKX", Spend::Erase}, {"rSTLM", Spend::Scroll},
        {"@P", Spend::Shift},  {"b", Spend::Repeat},
    };
    // No letter stands in two rows, so their order does not matter.
    for (const Row& row : kRows) {
        if (std::strchr(row.finals, final) != nullptr) {
            return row.spend;
        }
    }
    return Spend::Other;
}

Spend escapeSpend(char next) {
    switch (next) {
        case '7':
        case '8':
        case 'E':
            return Spend::Moves;
        case 'D':
        case 'M':
            return Spend::Scroll;
        case '(':
            return Spend::Text;
        default:
            return Spend::Other;
    }
}

}  // namespace

std::array<std::size_t, kSpends> accountBytes(std::string_view output) {
    std::array<std::size_t, kSpends> spent{};
    auto add = [&spent](Spend spend, std::size_t n) {
        spent[static_cast<std::size_t>(spend)] += n;
    };
    std::size_t i = 0;
    while (i < output.size()) {
        // Unsigned, so that UTF-8 bytes from 0x80 up compare as large values and count as text,
        // one by one.
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte != 0x1B) {
            const bool move = byte == '\r' || byte == '\n' || byte == '\b';
            add(byte >= 0x20 ? Spend::Text : move ? Spend::Moves : Spend::Other, 1);
            ++i;
            continue;
        }
        if (i + 1 >= output.size()) {
            add(Spend::Other, 1);
            break;
        }
        if (output[i + 1] != '[') {
            // ESC ( is followed by one more byte naming the character set.
            const std::size_t length = output[i + 1] == '(' ? 3 : 2;
            const std::size_t n = std::min(length, output.size() - i);
            add(n == length ? escapeSpend(output[i + 1]) : Spend::Other, n);
            i += n;
            continue;
        }
        // CSI: parameter and intermediate bytes, then a final byte.
        std::size_t j = i + 2;
        // For ESC [ 1 ; 3 1 m at i = 0, j runs from 2 to 6, the m, and 7 bytes go to Colour.
        while (j < output.size() && static_cast<unsigned char>(output[j]) >= 0x20 &&
               static_cast<unsigned char>(output[j]) <= 0x3F) {
            ++j;
        }
        if (j >= output.size()) {
            add(Spend::Other, output.size() - i);
            break;
        }
        // Without this test CSI > 4 ; 1 m would count as Colour by its final byte. When j is i + 2
        // there are no parameters to look at.
        const bool privateMode = j > i + 2 && (output[i + 2] == '?' || output[i + 2] == '>');
        add(controlSequenceSpend(output[j], privateMode), j + 1 - i);
        i = j + 1;
    }
    return spent;
}

}  // namespace selfdoc::bench
