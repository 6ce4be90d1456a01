// The DOS device names a print name can stand for, matched as a PC matches them: without
// regard to case and with an optional trailing colon ("lpt2:", "Prn"). Any other name,
// "LPT1.TXT" and "dir/LPT1" among them, is a path to a file.
//
//   LPT1, PRN    the print spooler's default destination
//   LPT2, LPT3   the spooler destinations named LPT2 and LPT3
//   NUL          discards what is written
#pragma once

#include <cstdint>

namespace selfdoc {

struct DeviceName {
    enum class Kind { File, Null, Printer };
    Kind kind = Kind::File;
    // For a printer, the spooler destination, or nullptr for the default destination.
    const char* destination = nullptr;
};

// `name` is zero-terminated.
DeviceName deviceFor(const std::uint8_t* name);

}  // namespace selfdoc
