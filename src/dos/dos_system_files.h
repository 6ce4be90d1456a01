// The file services of the print command on DOS, which has them all itself: a name is
// created or opened as DOS takes it, and LPT1 to LPT3, PRN and NUL are DOS's own devices.
// A device name with its colon ("lpt2:") is passed without it, which every DOS takes.
// A write is made in pieces of at most 32 KB, since DOS takes no more than a segment; one
// that DOS cuts short has filled the disk. A failure answers why (dos_errors.h); a device that
// is not ready fails through the program's critical-error handler instead of asking
// "Abort, Retry, Fail".
#pragma once

#include <cstdint>

#include "dos/dos_file_calls.h"
#include "pc/file_services.h"

namespace selfdoc {

inline constexpr std::uint16_t kDosWritePiece = 0x8000;

class DosSystemFiles final : public FileServices {
  public:
    explicit DosSystemFiles(DosFileCalls& calls) : calls_(calls) {}

    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;

  private:
    DosFileCalls& calls_;
};

}  // namespace selfdoc
