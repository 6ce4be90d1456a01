// The Windows system error codes (GetLastError) that opening and writing a file, a device or
// a print job can end with, as the reasons the viewer tells.
#pragma once

#include <cstdint>
#include <string>

#include "pc/file_error.h"

namespace selfdoc {

// FileError::Other for a code not listed.
FileError fileErrorFromSystemCode(std::uint32_t code);

// The reason as Windows speaks of it: fileErrorText's, except where Windows has words of its
// own (an invalid handle, the print spooler instead of lp).
const char* systemErrorText(FileError error);

// The reason for a system error code: systemErrorText of what the code maps to, Windows' own
// words for a few codes the shared set has no reason for, or the code itself
// ("Windows error 1450") for one not listed.
std::string systemCodeText(std::uint32_t code);

}  // namespace selfdoc
