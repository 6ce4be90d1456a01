/*
 * Picks what the program does from its arguments and builds the help and version texts. The two
 * builders only return strings, so printing them is left to the caller.
 */
#include "terminal/program_options.h"

namespace selfdoc {
namespace {

// The macro must be defined outside this file and expand to a constant string.
constexpr std::string_view kVersion = SELFDOC_VERSION;

// Plain text tied to no key table: a change to the viewer's keys has to be repeated here by hand.
constexpr std::string_view kKeys =
    "Keys:\n"
    "  Up, Down, j, k         one line\n"
    "  PgUp, PgDn, b, Space   a page up or down\n"
    "  Home, End, g, G        the top or the end\n"
    "  Left, Right            20 columns sideways\n"
    "  F or /, C              find a text, continue the search\n"
    "  N                      go to a line by its number\n"
    "  F1 ... F10             jump to a marker placed in the text\n"
    "  T                      print, or copy the text to a file\n"
    "  Esc, q, Ctrl+C         end; in a prompt, Esc and Ctrl+C leave it\n";

constexpr std::string_view kOptions =
    "Options:\n"
    "  --text      write the document as plain UTF-8 text, even to a terminal\n"
    "  --version   print the version of selfdoc that made this program\n"
    "  --help      print this help\n";

}  // namespace

ProgramMode programMode(int argc, const char* const* argv) {
    // The order is the precedence: the outer loop looks for one option in all arguments before
    // trying the next, so "--text --help" gives Help.
    constexpr std::pair<std::string_view, ProgramMode> kByPrecedence[] = {
        {"--help", ProgramMode::Help},
        {"--version", ProgramMode::Version},
        {"--text", ProgramMode::Text},
    };
    for (const auto& [option, mode] : kByPrecedence) {
        for (int i = 1; i < argc; ++i) {
            // The null test must come first, since a string_view cannot be compared with a null
            // pointer. Only a whole, case-sensitive match counts: "--Help" is passed over.
            if (argv[i] != nullptr && option == argv[i]) {
                return mode;
            }
        }
    }
    return ProgramMode::View;
}

std::string helpText(std::string_view program, std::string_view title) {
    std::string text;
    text += "Usage: ";
    text += program;
    text += " [--help | --version | --text]\n\n";
    text += program;
    text += " is a self-displaying document: started in a terminal it shows \"";
    text += title;
    text += "\"\non an 80 x 25 PC text screen.\n\n";
    text += kKeys;
    text += "\nTo save the text in a file:  ";
    text += program;
    text +=
        " > notes.txt\n"
        "(whenever its output is not a terminal, the program writes the text instead of showing "
        "it)\n\n";
    text += kOptions;
    return text;
}

// For the program "./notes" the line starts "./notes: made with selfdoc" and ends with the version
// and a newline.
std::string versionText(std::string_view program) {
    std::string text;
    text += program;
    text += ": made with selfdoc ";
    text += kVersion;
    text += '\n';
    return text;
}

}  // namespace selfdoc
