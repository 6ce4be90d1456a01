// The arguments of a Windows program's command line, split as the C runtime splits them for
// main's argv and in UTF-8: a program linked without a runtime gets only the line itself.
// The program name ends at the first blank outside quotes, its quotes dropped and no
// backslash an escape; in the other arguments blanks outside quotes separate, 2n backslashes
// and a quote give n backslashes and open or close a quote, 2n+1 give n backslashes and a
// literal quote, "" inside quotes is a literal quote, and other backslashes are themselves.
// A lone surrogate becomes U+FFFD.
#pragma once

#include <string_view>
#include <vector>

namespace selfdoc {

class CommandLineArguments {
  public:
    explicit CommandLineArguments(std::u16string_view line);

    int count() const { return static_cast<int>(values_.size()); }
    // count() NUL-terminated strings, the program name first, as main's argv.
    const char* const* values() const { return values_.data(); }

  private:
    std::vector<char> text_;
    std::vector<const char*> values_;
};

}  // namespace selfdoc
