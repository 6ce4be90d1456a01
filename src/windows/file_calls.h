// What the print command's file services need of Windows, apart from how Win32 provides it:
// files and devices opened by name, and print jobs on the default printer through the
// spooler. The real calls (win32_file_calls.h) and the tests' fake both implement it.
#pragma once

#include <cstdint>
#include <optional>

namespace selfdoc {

class FileCalls {
  public:
    using Native = std::uintptr_t;
    enum class Disposition {
        CreateAlways,  // a file is made or cut to length 0; written only
        OpenExisting,  // an existing file or a device, read and written from its first byte
    };

    virtual ~FileCalls() = default;

    // `path` is zero-terminated UTF-16.
    virtual std::optional<Native> open(const char16_t* path, Disposition disposition) = 0;
    virtual void write(Native file, const std::uint8_t* data, std::uint32_t count) = 0;
    virtual void close(Native file) = 0;

    // A text print job on the default printer, called `title` (zero-terminated UTF-16);
    // nothing when there is no spooler, no default printer or the job is refused.
    virtual std::optional<Native> startPrintJob(const char16_t* title) = 0;
    // Code page 437 text, printed as the glyphs it shows.
    virtual void writePrintJob(Native job, const std::uint8_t* text, std::uint32_t count) = 0;
    virtual void endPrintJob(Native job) = 0;
};

}  // namespace selfdoc
