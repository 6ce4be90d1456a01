/*
 * Runs a program as a child and gathers what it prints through a pipe. The parent closes its own
 * write end before reading, so the read loop can meet end of file, and it waits for the child only
 * afterwards, so a child with much output never blocks on a full pipe.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace selfdoc::testing {

ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment) {
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        execInChild(argv, extraEnvironment);
    }
    ::close(out[1]);
    ProcessResult result;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 3 gives 3; death by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void execInChild(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment) {
    // putenv keeps the pointer it is given, so the strings must stay alive until execvp replaces
    // the process.
    for (const std::string& setting : extraEnvironment) {
        ::putenv(const_cast<char*>(setting.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // execvp finds the end of the arguments by this null.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

}  // namespace selfdoc::testing
