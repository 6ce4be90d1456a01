#include "windows/system_errors.h"

#include <gtest/gtest.h>

namespace selfdoc {
namespace {

TEST(SystemErrors, TheCodesOfAFailedOpenOrWriteTellWhy) {
    const std::pair<std::uint32_t, FileError> cases[] = {
        {2, FileError::NotFound},      {3, FileError::NotFound},
        {5, FileError::AccessDenied},  {32, FileError::Busy},
        {112, FileError::NoSpace},     {19, FileError::ReadOnlyDisk},
        {206, FileError::NameTooLong}, {109, FileError::BrokenPipe},
        {31, FileError::DeviceError},  {1801, FileError::PrinterMissing},
        {0xDEAD, FileError::Other},
    };
    for (const auto& [code, error] : cases) {
        EXPECT_EQ(fileErrorFromSystemCode(code), error) << code;
    }
}

}  // namespace
}  // namespace selfdoc
