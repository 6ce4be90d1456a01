// The names DOS runs a program by: a name of one to eight characters and the extension EXE
// (DOS matches names without regard to case), each character one DOS allows in a file name.
// A DOS program written under another name still works once renamed, so selfdoc-pack only
// warns.
#pragma once

#include <optional>
#include <string_view>

#include "pack/pack_error.h"

namespace selfdoc {

// `fileName` is the last part of the output's path.
bool isDosProgramName(std::string_view fileName);

// The warning for an output path whose file name DOS does not run, or nothing.
std::optional<PackError> dosProgramNameWarning(std::string_view outputPath);

}  // namespace selfdoc
