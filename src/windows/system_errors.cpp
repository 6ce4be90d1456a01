#include "windows/system_errors.h"

#include <array>

#include "base/decimal_text.h"

namespace selfdoc {
namespace {

struct SystemCode {
    std::uint32_t code;
    FileError error;
};

// clang-format off
constexpr SystemCode kCodes[] = {
    {2,    FileError::NotFound},       // ERROR_FILE_NOT_FOUND
    {3,    FileError::NotFound},       // ERROR_PATH_NOT_FOUND
    {4,    FileError::TooManyOpen},    // ERROR_TOO_MANY_OPEN_FILES
    {5,    FileError::AccessDenied},   // ERROR_ACCESS_DENIED (also a directory's name)
    {6,    FileError::NotOpen},        // ERROR_INVALID_HANDLE
    {15,   FileError::NotFound},       // ERROR_INVALID_DRIVE
    {19,   FileError::ReadOnlyDisk},   // ERROR_WRITE_PROTECT
    {21,   FileError::DeviceError},    // ERROR_NOT_READY
    {23,   FileError::DeviceError},    // ERROR_CRC
    {29,   FileError::DeviceError},    // ERROR_WRITE_FAULT
    {31,   FileError::DeviceError},    // ERROR_GEN_FAILURE
    {32,   FileError::Busy},           // ERROR_SHARING_VIOLATION
    {33,   FileError::Busy},           // ERROR_LOCK_VIOLATION
    {39,   FileError::NoSpace},        // ERROR_HANDLE_DISK_FULL
    {53,   FileError::NotFound},       // ERROR_BAD_NETPATH
    {80,   FileError::Exists},         // ERROR_FILE_EXISTS
    {109,  FileError::BrokenPipe},     // ERROR_BROKEN_PIPE
    {112,  FileError::NoSpace},        // ERROR_DISK_FULL
    {123,  FileError::NotFound},       // ERROR_INVALID_NAME
    {183,  FileError::Exists},         // ERROR_ALREADY_EXISTS
    {206,  FileError::NameTooLong},    // ERROR_FILENAME_EXCED_RANGE
    {223,  FileError::TooLarge},       // ERROR_FILE_TOO_LARGE
    {232,  FileError::BrokenPipe},     // ERROR_NO_DATA: the pipe is being closed
    {233,  FileError::BrokenPipe},     // ERROR_PIPE_NOT_CONNECTED: its reader has gone
    {1223, FileError::Interrupted},    // ERROR_CANCELLED
    {1801, FileError::PrinterMissing}, // ERROR_INVALID_PRINTER_NAME
};

// Codes with no reason of the shared set, in Windows' own words (a device that cannot be
// written, such as a raw disk, answers ERROR_INVALID_FUNCTION).
struct SystemWords {
    std::uint32_t code;
    const char* text;
};

constexpr SystemWords kWords[] = {
    {1,    "Incorrect function"},           // ERROR_INVALID_FUNCTION
    {50,   "The request is not supported"}, // ERROR_NOT_SUPPORTED
    {87,   "The parameter is incorrect"},   // ERROR_INVALID_PARAMETER
};
// clang-format on

}  // namespace

FileError fileErrorFromSystemCode(std::uint32_t code) {
    for (const SystemCode& row : kCodes) {
        if (row.code == code) {
            return row.error;
        }
    }
    return FileError::Other;
}

const char* systemErrorText(FileError error) {
    switch (error) {
        case FileError::NotOpen:
            return "The handle is invalid";
        case FileError::BrokenPipe:
            return "The pipe has been ended";
        case FileError::PrinterMissing:
            return "No default printer is set up";
        case FileError::JobRefused:
            return "The print spooler refused the job";
        case FileError::TimedOut:
            return "The printer did not finish in time; job given up";
        default:
            return fileErrorText(error);
    }
}

std::string systemCodeText(std::uint32_t code) {
    const FileError error = fileErrorFromSystemCode(code);
    if (error != FileError::Other) {
        return systemErrorText(error);
    }
    for (const SystemWords& row : kWords) {
        if (row.code == code) {
            return row.text;
        }
    }
    std::string text = "Windows error ";
    appendDecimal(text, code);
    return text;
}

}  // namespace selfdoc
