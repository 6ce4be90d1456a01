/*
 * Sorts errno values into the program's own failure reasons with one stateless switch; several
 * codes can share a reason, so the errno can't be recovered from the answer.
 */
#include "terminal/posix_file_error.h"

#include <cerrno>

namespace selfdoc {

// Takes the value as an argument, so callers can also pass a code they were handed or chose, as
// createFile does with ELOOP.
FileError fileErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return FileError::None;
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return FileError::AccessDenied;
        case EISDIR:
            return FileError::IsDirectory;
        // What a non-blocking, write-only open of a FIFO without a reader gives.
        case ENXIO:
            return FileError::NoReader;
        case ENOSPC:
        case EDQUOT:
            return FileError::NoSpace;
        case EFBIG:
            return FileError::TooLarge;
        case EROFS:
            return FileError::ReadOnlyDisk;
        case ENAMETOOLONG:
            return FileError::NameTooLong;
        case EMFILE:
        case ENFILE:
            return FileError::TooManyOpen;
        case EBUSY:
            return FileError::Busy;
        case EINTR:
            return FileError::Interrupted;
        case EPIPE:
            return FileError::BrokenPipe;
        case EIO:
            return FileError::DeviceError;
        case EBADF:
            return FileError::NotOpen;
        case EEXIST:
            return FileError::Exists;
        case ELOOP:
            return FileError::LinkLoop;
        // An unlisted code still counts as a failure, never as None.
        default:
            return FileError::Other;
    }
}

}  // namespace selfdoc
