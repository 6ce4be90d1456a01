#include "dos/dos_errors.h"

namespace selfdoc {
namespace {

struct DosErrorRow {
    std::uint8_t code;
    FileError reason;
};

// The codes DOS 3.3 to 7 documents for these calls; 53h is any critical error the program's
// handler failed (a printer that is off or out of paper, a drive door open).
constexpr DosErrorRow kDosErrors[] = {
    {0x02, FileError::NotFound},      // file not found
    {0x03, FileError::NotFound},      // path not found
    {0x04, FileError::TooManyOpen},   // no handle left
    {0x05, FileError::AccessDenied},  // access denied: read-only file, directory, full root
    {0x06, FileError::NotOpen},       // invalid handle
    {0x0F, FileError::NotFound},      // invalid drive
    {0x13, FileError::ReadOnlyDisk},  // disk write-protected
    {0x15, FileError::DeviceError},   // drive not ready
    {0x1D, FileError::DeviceError},   // write fault
    {0x1F, FileError::DeviceError},   // general failure
    {0x20, FileError::Busy},          // sharing violation
    {0x21, FileError::Busy},          // lock violation
    {0x27, FileError::NoSpace},       // disk full
    {0x52, FileError::NoSpace},       // no directory entry left
    {0x53, FileError::DeviceError},   // the critical-error handler failed the call
};

}  // namespace

FileError fileErrorFromDosCode(std::uint16_t code) {
    for (const DosErrorRow& row : kDosErrors) {
        if (row.code == code) {
            return row.reason;
        }
    }
    return FileError::Other;
}

}  // namespace selfdoc
