// The packed program's command line. It takes three options and ignores everything else, so
// that any other argument starts the viewer as a program without arguments does:
//   --help     what the program is, its keys and how to save the text
//   --version  the selfdoc version it was made with
//   --text     the document as plain text, even to a terminal
// When several are given, --help wins over --version, and --version over --text.
#pragma once

#include <string>
#include <string_view>

namespace selfdoc {

enum class ProgramMode { View, Help, Version, Text };

ProgramMode programMode(int argc, const char* const* argv);

// `program` is how the program was started (argv[0]); `title` the document's title as UTF-8.
std::string helpText(std::string_view program, std::string_view title);
std::string versionText(std::string_view program);

}  // namespace selfdoc
