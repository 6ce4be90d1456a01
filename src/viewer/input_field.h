// The one-line editable field every prompt uses: a capacity, that many text bytes and a zero
// end byte. The field's text is the bytes before the first zero byte; bytes behind it stay in
// place and take part in the editor's moves for the rest of that call of the editor, and are
// zero when the next call begins.
#pragma once

#include <array>
#include <cstdint>

namespace selfdoc {

inline constexpr int kMaxFieldCapacity = 64;

struct InputField {
    explicit InputField(std::uint8_t fieldCapacity) : capacity(fieldCapacity) {}

    std::uint8_t capacity;
    // text[0 .. capacity - 1] are the text bytes, text[capacity] the end byte (always zero).
    std::array<std::uint8_t, kMaxFieldCapacity + 1> text{};
};

}  // namespace selfdoc
