// What the print command's file services need of Windows, apart from how Win32 provides it:
// files and devices opened by name, and print jobs on the default printer through the
// spooler. Each call says whether it succeeded and, when not, why. The real calls
// (win32_file_calls.h) and the tests' fake both implement it.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/file_error.h"

namespace selfdoc {

class FileCalls {
  public:
    using Native = std::uintptr_t;
    enum class Disposition {
        CreateNew,      // a new file, written only; Exists when the name is taken
        OpenExisting,   // an existing file or a device, read and written from its first byte
        WriteExisting,  // the same, written only (the console takes only one of the two)
    };
    // A native handle, or why there is none.
    struct Opened {
        std::optional<Native> native;
        FileError error = FileError::None;
    };

    virtual ~FileCalls() = default;

    // `path` is zero-terminated UTF-16.
    virtual Opened open(const char16_t* path, Disposition disposition) = 0;
    virtual FileError write(Native file, const std::uint8_t* data, std::uint32_t count) = 0;
    virtual FileError close(Native file) = 0;
    // A file on a disk, as against a device (the console, a printer port, NUL) or a pipe.
    virtual bool isDiskFile(Native file) = 0;
    // Everything written to `file` is on the disk.
    virtual FileError flush(Native file) = 0;
    // `from` takes the place of `to`, which may exist (it is then replaced in one step).
    virtual FileError replace(const char16_t* from, const char16_t* to) = 0;
    virtual FileError remove(const char16_t* path) = 0;
    // A number no other running program has, for names of its own.
    virtual std::uint32_t processId() = 0;
    // The system's own code (GetLastError) of the last call that failed, which FileError::Other
    // does not keep.
    virtual std::uint32_t lastSystemCode() = 0;

    // A text print job on the default printer, called `title` (zero-terminated UTF-16):
    // PrinterMissing when there is no spooler or no default printer, JobRefused when the
    // spooler does not take the job.
    virtual Opened startPrintJob(const char16_t* title) = 0;
    // Code page 437 text, printed as the glyphs it shows.
    virtual FileError writePrintJob(Native job, const std::uint8_t* text, std::uint32_t count) = 0;
    virtual FileError endPrintJob(Native job) = 0;
};

}  // namespace selfdoc
