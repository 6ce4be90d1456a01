// selfdoc-pack --help within 80 columns: CLI11 writes each option's description on one
// line; this formatter wraps it at word boundaries under the description column.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace selfdoc {

inline constexpr std::size_t kHelpWidth = 80;

class WrappingFormatter : public CLI::Formatter {
  public:
    WrappingFormatter();
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_description(const CLI::App* app) const override;
};

// `text` broken into lines of at most `width` columns at spaces, joined by "\n" (a word
// longer than the width stays whole).
std::string wrapped(const std::string& text, std::size_t width);

}  // namespace selfdoc
