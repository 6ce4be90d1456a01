// The command line of a DOS program: the tail DOS keeps in the program's PSP at 80h, a count
// byte and up to 127 characters ended by CR, words parted by spaces or tabs. The options are
// those of every packed program (image/program_options.h); "/?", as DOS programs take it,
// is --help.
#pragma once

#include <cstdint>

#include "image/program_options.h"

namespace selfdoc {

// `tail` points at the count byte.
ProgramMode commandTailMode(const std::uint8_t* tail);

}  // namespace selfdoc
