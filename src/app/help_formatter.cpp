/*
 * Wraps help text greedily, a word at a time, at 54 columns for option descriptions (80 less the
 * name column) and at 80 for the program's own description.
 */
#include "app/help_formatter.h"

#include <sstream>

namespace selfdoc {
namespace {

constexpr std::size_t kNameColumn = 26;

// Columns a UTF-8 text takes, one a character.
std::size_t columnsOf(const std::string& text) {
    std::size_t columns = 0;
    for (const char c : text) {
        // A byte of the form 10xxxxxx continues a character, so a three-byte character still
        // counts as one column.
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

}  // namespace

std::string wrapped(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string out;
    std::size_t lineColumns = 0;
    for (std::string word; words >> word;) {
        const std::size_t columns = columnsOf(word);
        // The 1 is the space before the word: at width 54, a line of 50 columns takes a word of 3
        // but not one of 4.
        if (lineColumns != 0 && lineColumns + 1 + columns > width) {
            out += '\n';
            lineColumns = 0;
        } else if (lineColumns != 0) {
            out += ' ';
            ++lineColumns;
        }
        out += word;
        lineColumns += columns;
    }
    return out;
}

WrappingFormatter::WrappingFormatter() {
    column_width(kNameColumn);
}

std::string WrappingFormatter::make_option_desc(const CLI::Option* option) const {
    return wrapped(option->get_description(), kHelpWidth - kNameColumn);
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
    return wrapped(app->get_description(), kHelpWidth) + "\n";
}

}  // namespace selfdoc
