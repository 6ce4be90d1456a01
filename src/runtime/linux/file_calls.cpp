// The file, pipe and socket calls of the POSIX interface, on the kernel's calls. aarch64 has
// only the newer calls (openat, ppoll, pipe2, dup3), so both architectures use those.
#include <fcntl.h>
#include <poll.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "runtime/linux/system_call.h"

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

ssize_t read(int fd, void* into, size_t count) {
    return checked(systemCall(__NR_read, fd, arg(into), arg(count)));
}

ssize_t write(int fd, const void* from, size_t count) {
    return checked(systemCall(__NR_write, fd, arg(from), arg(count)));
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode is passed only when a file may be created. O_TMPFILE contains the bits of
    // O_DIRECTORY, so all its bits are compared; a plain test for non-zero would also match
    // opening a directory.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    // AT_FDCWD makes openat resolve a relative path from the working directory, as open does.
    return static_cast<int>(checked(systemCall(__NR_openat, AT_FDCWD, arg(path), flags, mode)));
}

int close(int fd) {
    return static_cast<int>(checked(systemCall(__NR_close, fd)));
}

int fcntl(int fd, int command, ...) {
    va_list rest;
    va_start(rest, command);
    const long value = va_arg(rest, long);
    va_end(rest);
    return static_cast<int>(checked(systemCall(__NR_fcntl, fd, command, value)));
}

int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list rest;
    va_start(rest, request);
    void* value = va_arg(rest, void*);
    va_end(rest);
    return static_cast<int>(checked(systemCall(__NR_ioctl, fd, arg(request), arg(value))));
}

int poll(struct pollfd* fds, nfds_t count, int milliseconds) {
    // 1500 ms becomes 1 s and 500000000 ns.
    timespec timeout{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // A negative time passes a null timeout, which waits without limit; writeAll relies on that
    // with its -1. The null signal mask leaves the caller's mask in force.
    return static_cast<int>(checked(
        systemCall(__NR_ppoll, arg(fds), arg(count), milliseconds < 0 ? 0 : arg(&timeout), 0, 8)));
}

int pipe(int fds[2]) noexcept {
    // Without flags pipe2 behaves as pipe.
    return static_cast<int>(checked(systemCall(__NR_pipe2, arg(fds), 0)));
}

int pipe2(int fds[2], int flags) noexcept {
    return static_cast<int>(checked(systemCall(__NR_pipe2, arg(fds), flags)));
}

int dup2(int from, int to) noexcept {
    // dup3 refuses equal descriptors, while dup2 must return the descriptor if it is open. Reading
    // its flags tells whether it is.
    if (from == to) {
        return fcntl(from, F_GETFD) < 0 ? -1 : to;
    }
    return static_cast<int>(checked(systemCall(__NR_dup3, from, to, 0)));
}

int isatty(int fd) noexcept {
    termios modes{};
    // Terminal modes can be read only from a terminal, so success is the answer.
    return tcgetattr(fd, &modes) == 0 ? 1 : 0;
}

pid_t waitpid(pid_t pid, int* status, int options) {
    // The last argument of wait4 would receive resource usage; null asks for none.
    return static_cast<pid_t>(checked(systemCall(__NR_wait4, pid, arg(status), options, 0)));
}

int socketpair(int domain, int type, int protocol, int fds[2]) noexcept {
    return static_cast<int>(checked(systemCall(__NR_socketpair, domain, type, protocol, arg(fds))));
}

int shutdown(int fd, int how) noexcept {
    return static_cast<int>(checked(systemCall(__NR_shutdown, fd, how)));
}

ssize_t send(int fd, const void* from, size_t count, int flags) {
    // With no address given, sendto acts as send, and the socket has to be connected. The flags go
    // through unchanged, among them the MSG_NOSIGNAL that writeAll sets.
    return checked(systemCall(__NR_sendto, fd, arg(from), arg(count), flags, 0, 0));
}

}  // extern "C"
