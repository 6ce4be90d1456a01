// The process: its start, its environment, errno, and its end.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "runtime/linux/system_call.h"

extern "C" {
char** environ = nullptr;
// Placed by the linker script around the static constructors.
extern void (*__init_array_start[])(int, char**, char**) __attribute__((visibility("hidden")));
extern void (*__init_array_end[])(int, char**, char**) __attribute__((visibility("hidden")));
}

namespace {
int gErrorNumber = 0;
}  // namespace

namespace selfdoc::runtime {

long checked(long result) {
    if (result < 0 && result > -4096) {
        gErrorNumber = static_cast<int>(-result);
        return -1;
    }
    return result;
}

}  // namespace selfdoc::runtime

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

// Called by _start with the stack the kernel set up: argc, argv..., 0, envp..., 0.
void selfdocStartProcess(long* stack) {
    const long argc = stack[0];
    char** argv = reinterpret_cast<char**>(stack + 1);
    environ = argv + argc + 1;
    for (auto** constructor = __init_array_start; constructor != __init_array_end; ++constructor) {
        (*constructor)(static_cast<int>(argc), argv, environ);
    }
}

int* __errno_location() noexcept {
    return &gErrorNumber;
}

char* getenv(const char* name) noexcept {
    const std::size_t length = strlen(name);
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (memcmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
            return *entry + length + 1;
        }
    }
    return nullptr;
}

void _exit(int status) {
    for (;;) {
        systemCall(__NR_exit_group, status);
    }
}

// Nothing is registered to run at exit (see cxx_support.cpp).
void exit(int status) noexcept {
    _exit(status);
}

pid_t getpid() noexcept {
    return static_cast<pid_t>(systemCall(__NR_getpid));
}

int kill(pid_t pid, int signal) noexcept {
    return static_cast<int>(checked(systemCall(__NR_kill, pid, signal)));
}

int clock_gettime(clockid_t clock, struct timespec* time) noexcept {
    return static_cast<int>(checked(systemCall(__NR_clock_gettime, clock, arg(time))));
}

int raise(int signal) noexcept {
    const long pid = systemCall(__NR_getpid);
    const long thread = systemCall(__NR_gettid);
    return static_cast<int>(checked(systemCall(__NR_tgkill, pid, thread, signal)));
}

void abort() noexcept {
    raise(SIGABRT);
    // A handler that returned, or SIGABRT ignored: end the way an abort does all the same.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGABRT, &fallback, nullptr);
    raise(SIGABRT);
    _exit(127);
}

}  // extern "C"
