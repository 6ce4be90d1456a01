/*
 * Maps the print command's file services onto the calls of DosFileCalls. Names pass through
 * dosName first; an answer with the carry flag set becomes a FileError by its code, and otherwise
 * its value is the handle or the number of bytes written.
 */
#include "dos/dos_system_files.h"

#include "dos/dos_errors.h"
#include "pc/device_name.h"

namespace selfdoc {
namespace {

constexpr std::size_t kMaxDeviceName = 5;  // "LPT1:" and the zero byte, less the colon

// `name`, or a copy in `device` without the colon when it names a device with one.
const std::uint8_t* dosName(const std::uint8_t* name, std::uint8_t (&device)[kMaxDeviceName]) {
    if (deviceFor(name).kind == DeviceName::Kind::File) {
        return name;
    }
    std::size_t i = 0;
    // Stops at the colon and keeps room for the zero: "lpt2:" becomes "lpt2", which with its zero
    // fills the 5 bytes.
    for (; name[i] != 0 && name[i] != ':' && i + 1 < kMaxDeviceName; ++i) {
        device[i] = name[i];
    }
    device[i] = 0;
    return device;
}

FileServices::Opened opened(DosAnswer answer) {
    if (answer.failed) {
        return fileErrorFromDosCode(answer.value);
    }
    return static_cast<FileServices::Handle>(answer.value);
}

}  // namespace

FileServices::Opened DosSystemFiles::createFile(const std::uint8_t* name) {
    // The array lives here because dosName may return a pointer into it, which must last through
    // the call.
    std::uint8_t device[kMaxDeviceName];
    return opened(calls_.create(dosName(name, device)));
}

FileServices::Opened DosSystemFiles::openFile(const std::uint8_t* name) {
    std::uint8_t device[kMaxDeviceName];
    return opened(calls_.openForWriting(dosName(name, device)));
}

FileError DosSystemFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    // A count of 65535 goes out as 32768 and then 32767 bytes. A count of 0 makes no call, which
    // matters because DOS takes a zero-length write as an order to cut the file at its current
    // position.
    while (count > 0) {
        const std::uint16_t piece = count < kDosWritePiece ? count : kDosWritePiece;
        const DosAnswer answer = calls_.write(static_cast<std::uint16_t>(handle), data, piece);
        if (answer.failed) {
            return fileErrorFromDosCode(answer.value);
        }
        if (answer.value < piece) {
            return FileError::NoSpace;
        }
        data += piece;
        count = static_cast<std::uint16_t>(count - piece);
    }
    return FileError::None;
}

FileError DosSystemFiles::close(Handle handle) {
    const DosAnswer answer = calls_.close(static_cast<std::uint16_t>(handle));
    return answer.failed ? fileErrorFromDosCode(answer.value) : FileError::None;
}

}  // namespace selfdoc
