// The file services of the print command on a POSIX system, with the DOS device names.
//
//   file      create: open(2) with O_CREAT | O_TRUNC | O_WRONLY, mode 0666 less the umask;
//             open: O_RDWR without truncation, writing from the first byte. The name is a
//             path, relative to the working directory; nothing else is checked.
//   LPT1 PRN  `lp -t TITLE`, found on PATH and run directly (no shell), the document on its
//   LPT2 LPT3 standard input in UTF-8 (printer_text.h); LPT2 and LPT3 add `-d LPT2` or
//             `-d LPT3`. lp runs in a session of its own (no controlling terminal) and its
//             output goes to /dev/null. A missing lp fails the create and the open. When
//             the spooler refuses the job, lp ends without reading: the write stops there,
//             nothing is printed and nothing is reported. Close waits for lp.
//   NUL       swallows every write.
//
// Writes deliver every byte, retrying short writes and EINTR, and stop at the first real
// error, which is not reported. SIGPIPE is never raised. Every descriptor is close-on-exec.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>

#include "pc/file_services.h"

namespace selfdoc {

inline constexpr int kDosTitleLength = 80;

class DosFiles : public FileServices {
  public:
    // `titleText` is the document's 80-byte title in code page 437; the columns the title
    // row shows (bytes 1 to 79) become the print job's title, trimmed of the zero bytes and
    // spaces around it, in UTF-8.
    explicit DosFiles(const std::uint8_t* titleText);
    ~DosFiles() override;
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;

  private:
    enum class Kind { Free, File, Printer, Null };
    struct Slot {
        Kind kind = Kind::Free;
        int fd = -1;     // File: the file; Printer: the sending end of lp's standard input
        pid_t pid = -1;  // Printer: the lp process
        FileError failed = FileError::None;  // Printer: why lp stopped taking the text
    };
    static constexpr int kSlots = 4;

    Opened openName(const std::uint8_t* name, int flags);
    Opened startPrinter(const char* destination);
    Opened takeSlot(Slot slot);
    Slot* slotFor(Handle handle);

    std::string jobTitle_;
    std::array<Slot, kSlots> slots_{};
};

}  // namespace selfdoc
