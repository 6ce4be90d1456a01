// Puts a line of text together in a row of code page 437 bytes, piece by piece: texts and
// numbers in decimal (not negative), from a column on, cut where the row ends. For the status row's
// messages, the help window and the --help key list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace selfdoc {

class LineWriter {
  public:
    explicit LineWriter(std::span<std::uint8_t> row, std::size_t column = 0)
        : row_(row), at_(column) {}

    LineWriter& text(std::string_view piece);
    LineWriter& number(int value);  // not negative
    // `pattern` with each '#' in it replaced by the next of `numbers`.
    LineWriter& format(std::string_view pattern, std::initializer_list<int> numbers);
    // Goes on at `column`, leaving what stands between as it is.
    LineWriter& to(std::size_t column) {
        at_ = column;
        return *this;
    }
    std::size_t column() const { return at_; }

  private:
    std::span<std::uint8_t> row_;
    std::size_t at_;
};

}  // namespace selfdoc
