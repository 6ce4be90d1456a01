// Running a program from a test: arguments, no shell, its standard output and exit status.
#pragma once

#include <string>
#include <vector>

namespace selfdoc::testing {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string output;
};

// Runs `argv` with standard input from /dev/null and `extraEnvironment` ("NAME=value")
// added, and collects its standard output.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment = {});

// In a child after fork(): adds `extraEnvironment` and runs `argv`; status 127 when it
// cannot be run.
[[noreturn]] void execInChild(const std::vector<std::string>& argv,
                              const std::vector<std::string>& extraEnvironment);

}  // namespace selfdoc::testing
