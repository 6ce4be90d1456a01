// The file services of the print command on a POSIX system, with the DOS device names.
//
//   file      create: a regular file, or a name that does not exist yet, is written whole to
//             a new file beside it (".selfdoc-print-PID-N", mode 0666 less the umask, or the
//             old file's permissions) that replaces it by rename() only once every byte is
//             written and synced; a failure leaves the old file as it was and the temporary
//             gone. A symbolic link is followed to the file it names, which is replaced
//             the same way (as root, keeping its owner); the other names of a file with
//             hard links keep the old text. A device or FIFO is opened and cut in place.
//             open: write-only without truncation, writing from the first byte.
//             Both open without blocking: a FIFO or device that nothing reads fails (the
//             reason says so) instead of freezing the viewer; writes wait for it beside the
//             end signals, and for one that takes nothing `printerPatience` at most, after
//             which the print is given up. The name is a path, relative to the working
//             directory.
//   LPT1 PRN  `lp -t TITLE`, found on PATH and run directly (no shell), the document on its
//   LPT2 LPT3 standard input in UTF-8 (printer_text.h); LPT2 and LPT3 add `-d LPT2` or
//             `-d LPT3`. lp runs in a session of its own (no controlling terminal) and its
//             output goes to /dev/null. A missing lp fails the create and the open. lp is
//             given `printerPatience` (5 s) to take the text and to end: it only hands the
//             job to the spooler, which takes milliseconds, so one that needs longer hangs;
//             it is then killed and the job reported as given up. An end signal cuts the
//             wait short the same way. lp ending with a failure is a refused job.
//   NUL       swallows every write.
//
// Every failure is answered with its reason. SIGPIPE is never raised. Every descriptor is
// close-on-exec.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pc/device_name.h"
#include "pc/file_services.h"

namespace selfdoc {

inline constexpr int kPrinterPatienceMilliseconds = 5000;

class PosixFiles : public FileServices {
  public:
    // `titleText` is the document's 80-byte title in code page 437; the columns the title
    // row shows (bytes 1 to 79) become the print job's title, trimmed of the zero bytes and
    // spaces around it, in UTF-8.
    // `afterClose` runs after every close: the name may have been the terminal itself.
    explicit PosixFiles(const std::uint8_t* titleText, AfterClose afterClose = {},
                        int printerPatience = kPrinterPatienceMilliseconds);
    ~PosixFiles() override;
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;

  private:
    enum class Kind { Free, File, Replacement, Printer, Null };
    struct Slot {
        Kind kind = Kind::Free;
        int fd = -1;     // File, Replacement: the file; Printer: the sending end of lp's input
        pid_t pid = -1;  // Printer: the lp process
        FileError failed = FileError::None;  // the first write failure
        std::string target;                  // Replacement: the name it replaces at the close
        std::string temporary;               // Replacement: where it is written until then
    };
    static constexpr int kSlots = 4;

    Opened openDevice(const DeviceName& device);
    Opened openInPlace(const char* path, int flags);
    Opened createReplacement(const char* path, const struct stat* existing);
    Opened startPrinter(const char* destination);
    Opened takeSlot(Slot slot);
    Slot* slotFor(Handle handle);
    FileError writeToPrinter(Slot& slot, std::span<const std::uint8_t> data);
    static FileError closeDescriptor(int fd);
    static FileError finishReplacement(Slot& slot);
    FileError finishPrinter(Slot& slot);

    std::string jobTitle_;
    AfterClose afterClose_;
    int printerPatience_;
    std::array<Slot, kSlots> slots_{};
};

}  // namespace selfdoc
