// What selfdoc-pack writes, from the options and the output's name: a name ending in .html
// (or .htm) is a page, in .svg a picture, in .exe a Windows program (DOS too, where --target
// says so); any other name is what the options say, a program for the packer's own machine
// when they say nothing. An option that contradicts the name is refused, and a Windows
// program whose name lacks .exe is warned of: Windows runs no other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pack/pack_error.h"

namespace selfdoc {

enum class OutputKind { Program, Page, Picture };

struct OutputChoice {
    OutputKind kind = OutputKind::Program;
    std::string target;                // for a program
    std::optional<PackError> warning;  // about the name
};

struct OutputRequest {
    std::string_view path;  // "-" for standard output
    bool html = false;
    bool svg = false;                   // --svg, which names the path itself
    std::optional<std::string> target;  // --target, when given
    std::string_view nativeTarget;
};

// The choice, or why the options and the name disagree (a usage error, with no place).
Outcome<OutputChoice> chooseOutput(const OutputRequest& request);

}  // namespace selfdoc
