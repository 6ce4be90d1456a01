// The DOS error codes (interrupt 21h, carry set, the code in AX) that creating, opening,
// writing and closing a file or a device can end with, as the reasons the viewer tells.
#pragma once

#include <cstdint>

#include "pc/file_error.h"

namespace selfdoc {

// FileError::Other for a code not listed.
FileError fileErrorFromDosCode(std::uint16_t code);

}  // namespace selfdoc
