/*
 * Maps each FileError to a fixed English phrase. The phrases are string literals, so the pointer
 * stays valid for the whole run and the caller frees nothing. FileServices::errorText returns them
 * unless a platform overrides it.
 */
#include "pc/file_error.h"

namespace selfdoc {

const char* fileErrorText(FileError error) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new FileError that has no phrase yet.
    switch (error) {
        case FileError::None:
            return "Success";
        case FileError::NotFound:
            return "No such file or directory";
        case FileError::AccessDenied:
            return "Permission denied";
        case FileError::IsDirectory:
            return "Is a directory";
        case FileError::NoReader:
            return "Nothing reads it";
        case FileError::NoSpace:
            return "No space left on device";
        case FileError::TooLarge:
            return "File too large";
        case FileError::ReadOnlyDisk:
            return "Read-only file system";
        case FileError::NameTooLong:
            return "File name too long";
        case FileError::TooManyOpen:
            return "Too many open files";
        case FileError::Busy:
            return "Device or resource busy";
        case FileError::PrinterMissing:
            return "lp is not installed";
        case FileError::JobRefused:
            return "lp refused the job";
        case FileError::TimedOut:
            return "lp did not finish in time; job given up";
        case FileError::NotTaken:
            return "It did not take the document";
        case FileError::Interrupted:
            return "Interrupted";
        case FileError::ShortWrite:
            return "Only part was written";
        case FileError::BrokenPipe:
            return "Broken pipe";
        case FileError::DeviceError:
            return "Input/output error";
        case FileError::NotOpen:
            return "Bad file descriptor";
        case FileError::LinkLoop:
            return "Too many levels of symbolic links";
        case FileError::Exists:
            return "File exists";
        // Other leaves the switch to share the fallback below, which also answers for a value
        // outside the enumeration, so the result is never null.
        case FileError::Other:
            break;
    }
    return "Unknown error";
}

}  // namespace selfdoc
