// Why a file service failed: a small closed set that every platform maps its own error codes
// onto, each with the short reason the viewer shows ("No space left on device").
#pragma once

#include <cstdint>

namespace selfdoc {

enum class FileError : std::uint8_t {
    None,
    NotFound,        // the name or a directory on its way does not exist
    AccessDenied,    // permissions, or a read-only file
    IsDirectory,     // the name is a directory
    NoReader,        // a pipe or device that nothing reads
    NoSpace,         // the disk is full, or a quota is used up
    TooLarge,        // beyond the largest file allowed
    ReadOnlyDisk,    // the file system is mounted read-only
    NameTooLong,     // the name or one of its parts is too long
    TooManyOpen,     // no handle left
    Busy,            // the device or file is in use
    PrinterMissing,  // the print spooler's command is not installed
    JobRefused,      // the print spooler refused the job
    TimedOut,        // the spooler did not finish in time; the job was given up
    NotTaken,        // a pipe or device took nothing for too long; the print was given up
    Interrupted,     // the program was told to end while writing
    ShortWrite,      // fewer bytes were written than given, without a reason
    BrokenPipe,      // the reader went away
    DeviceError,     // an input/output error of the device or disk
    NotOpen,         // the handle or descriptor is not open
    LinkLoop,        // symbolic links lead round in a circle, or too many deep
    Exists,          // a new file's name is taken
    Other,           // any other failure
};

// The reason as a short phrase, without a full stop.
const char* fileErrorText(FileError error);

}  // namespace selfdoc
