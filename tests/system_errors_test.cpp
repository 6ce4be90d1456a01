/*
 * Checks how a Windows error number is turned into a FileError and into words for the reader, each
 * against a table of codes and expected results.
 */
#include "windows/system_errors.h"

#include <gtest/gtest.h>

namespace selfdoc {
namespace {

TEST(SystemErrors, TheCodesOfAFailedOpenOrWriteTellWhy) {
    // Several codes may share one error, as 109, 232 and 233 do; 0xDEAD stands for the codes with
    // no error of their own, which must give Other.
    const std::pair<std::uint32_t, FileError> cases[] = {
        {2, FileError::NotFound},      {3, FileError::NotFound},
        {5, FileError::AccessDenied},  {32, FileError::Busy},
        {112, FileError::NoSpace},     {19, FileError::ReadOnlyDisk},
        {206, FileError::NameTooLong}, {109, FileError::BrokenPipe},
        {31, FileError::DeviceError},  {1801, FileError::PrinterMissing},
        {232, FileError::BrokenPipe},  {233, FileError::BrokenPipe},
        {6, FileError::NotOpen},       {0xDEAD, FileError::Other},
    };
    for (const auto& [code, error] : cases) {
        // A mismatch doesn't end the loop, so one run reports every wrong row, its code in
        // decimal: 0xDEAD appears as 57005.
        EXPECT_EQ(fileErrorFromSystemCode(code), error) << code;
    }
}

// Windows' own words where they differ from the shared ones, and the code where none fits.
TEST(SystemErrors, ReasonsAreToldInWindowsWords) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {6, "The handle is invalid"},           {112, "No space left on device"},
        {1801, "No default printer is set up"}, {1, "Incorrect function"},
        {87, "The parameter is incorrect"},     {1450, "Windows error 1450"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(systemCodeText(code), text) << code;
    }
}

}  // namespace
}  // namespace selfdoc
