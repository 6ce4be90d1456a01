/*
 * Checks how fileErrorFromDosCode maps DOS error codes to FileError reasons, where several codes
 * may share one reason and a code without its own falls to Other.
 */
#include "dos/dos_errors.h"

#include <gtest/gtest.h>

namespace selfdoc {
namespace {

TEST(DosErrors, EachCodeOfTheFileCallsHasTheReasonTheOtherSystemsGive) {
    const struct {
        std::uint16_t code;
        FileError reason;
    } cases[] = {
        {0x02, FileError::NotFound},     {0x03, FileError::NotFound},
        {0x04, FileError::TooManyOpen},  {0x05, FileError::AccessDenied},
        {0x06, FileError::NotOpen},      {0x0F, FileError::NotFound},
        {0x13, FileError::ReadOnlyDisk}, {0x15, FileError::DeviceError},
        {0x1D, FileError::DeviceError},  {0x1F, FileError::DeviceError},
        {0x20, FileError::Busy},         {0x27, FileError::NoSpace},
        {0x52, FileError::NoSpace},      {0x53, FileError::DeviceError},
        {0x01, FileError::Other},        {0x0102, FileError::Other},
    };
    // The last row, 0x0102, shows that the whole 16-bit code counts: its low byte alone, 0x02,
    // would give NotFound.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fileErrorFromDosCode(c.code), c.reason);
    }
}

}  // namespace
}  // namespace selfdoc
