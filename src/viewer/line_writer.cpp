/*
 * Appends text and decimal numbers to a fixed row of bytes. number and format both write through
 * text, so its check against the row's end covers them too.
 */
#include "viewer/line_writer.h"

namespace selfdoc {

LineWriter& LineWriter::text(std::string_view piece) {
    for (const char c : piece) {
        // Bytes past the end are dropped and at_ stays at the row's size.
        if (at_ < row_.size()) {
            row_[at_++] = static_cast<std::uint8_t>(c);
        }
    }
    return *this;
}

LineWriter& LineWriter::number(int number) {
    auto value = static_cast<unsigned>(number);
    char digits[10];
    std::size_t count = 0;
    // Digits come out last first: 305 is stored as 5, 0, 3 and written backwards. The body runs
    // once even for 0.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        text({&digits[--count], 1});
    }
    return *this;
}

LineWriter& LineWriter::format(std::string_view pattern, std::initializer_list<int> numbers) {
    const int* next = numbers.begin();
    for (const char c : pattern) {
        if (c == '#' && next != numbers.end()) {
            number(*next++);
        } else {
            text({&c, 1});
        }
    }
    return *this;
}

}  // namespace selfdoc
