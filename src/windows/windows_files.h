// The file services of the print command on Windows, with the PC's device names, which
// Windows still has:
//
//   file        create: the text goes to a new file beside it, which takes the file's place
//               (MoveFileEx) only once every byte is written and on the disk, so that a
//               failed write (a full disk) leaves the old file whole; a name that is a
//               device (CON, COM1, a pipe) is written in place. open: written from its first
//               byte. The name is a path (code page 437 read as its glyphs), relative to the
//               working directory; nothing else is checked.
//   LPT1 LPT2   opened as the device of that name (\\.\LPT1 ...), which also reaches a
//   LPT3 PRN    printer mapped to it with `net use LPT2 \\server\queue`. When LPT1 or PRN
//               cannot be opened, the document goes to the default printer through the
//               print spooler as a text job titled with the document's title.
//   NUL         the device that discards what is written.
//
// Names are matched as device_name.h says. A failure answers why, as the system said it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/stub_region.h"
#include "pc/file_services.h"
#include "windows/file_calls.h"

namespace selfdoc {

class WindowsFiles : public FileServices {
  public:
    // `titleText` is the document's 80-byte title in code page 437; `afterClose` runs after
    // every close.
    WindowsFiles(FileCalls& calls, const std::uint8_t* titleText, AfterClose afterClose = {});

    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;
    const char* errorText(FileError error) const override;

  private:
    static constexpr std::size_t kPathLength = 112;  // a folder of a name and a temporary's name
    using Path = std::array<char16_t, kPathLength>;

    enum class Kind { Free, File, PrintJob, Replacement };
    struct Slot {
        Kind kind = Kind::Free;
        FileCalls::Native native = 0;
        // A replacement's: the file it takes the place of, its own name, its first failure.
        Path target{};
        Path temporary{};
        FileError failed = FileError::None;
    };
    static constexpr int kSlots = 4;

    Opened create(const std::uint8_t* name);
    Opened openName(const std::uint8_t* name, FileCalls::Disposition disposition);
    Opened createReplacement(const Path& target);
    Opened takeSlot(Kind kind, const FileCalls::Opened& opened);
    Opened takeSlot(const Slot& slot);
    FileError release(const Slot& slot);
    Slot* slotFor(Handle handle);
    // An unlisted failure keeps the system's code, which then is the reason told: the first
    // one since the print began or a handle was last given.
    FileError noted(FileError error);
    Opened noted(const Opened& opened);

    FileCalls& calls_;
    AfterClose afterClose_;
    // Bytes 1 to 79 of the title as the spooler shows it, without the spaces around it.
    std::array<char16_t, kTitleLength> jobTitle_{};  // at most 79 characters, then 0
    std::array<Slot, kSlots> slots_{};
    std::uint32_t temporaries_ = 0;  // temporaries named so far
    std::uint32_t otherCode_ = 0;    // the system's code behind FileError::Other, 0 for none
    std::string otherText_;          // what that code means, as errorText answers it
};

}  // namespace selfdoc
