// The Windows system error codes (GetLastError) that opening and writing a file, a device or
// a print job can end with, as the reasons the viewer tells.
#pragma once

#include <cstdint>

#include "pc/file_error.h"

namespace selfdoc {

// FileError::Other for a code not listed.
FileError fileErrorFromSystemCode(std::uint32_t code);

}  // namespace selfdoc
