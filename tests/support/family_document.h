// The document and the keys that show where terminal families differ: long lines to move
// sideways on, bright and normal text, coloured blanks, box lines, shades and the characters
// a wide DEC set changes, walked through by scrolls of a line and of a page, both ways, and
// moves sideways. The terminal model's family tests and the Linux console's run them.
#pragma once

#include <string>
#include <vector>

#include "pc/console_services.h"

namespace selfdoc::testing {

// Its lines in code page 437, with markup.
std::vector<std::string> familyDocument();

extern const std::vector<KeyEvent> kFamilyScript;

}  // namespace selfdoc::testing
