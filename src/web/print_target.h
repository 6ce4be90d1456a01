// Where a name typed at the print prompt leads in the browser. The device names are those of
// the terminal viewer (platform/device_name.h): the printers reach the browser's print
// dialog, NUL takes the bytes and drops them, and any other usable name becomes a download
// of that name.
#pragma once

#include <cstdint>

namespace selfdoc::web {

enum class PrintTarget {
    None,      // the name cannot be created: empty, or not usable as a file name
    Printer,   // LPT1, LPT2, LPT3 or PRN in any case, with or without a trailing colon
    Discard,   // NUL
    Download,  // a file of that name
};

// `name` is zero-terminated, as the print command passes it.
PrintTarget printTarget(const std::uint8_t* name);

}  // namespace selfdoc::web
