// Calls on names and whole files: the C library's struct stat is the kernel's on both
// architectures, so it passes through; the names resolve from the working directory
// (AT_FDCWD), as aarch64 has only the *at calls.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/linux/system_call.h"

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

int lstat(const char* __restrict path, struct stat* __restrict status) noexcept {
    return static_cast<int>(checked(
        systemCall(__NR_newfstatat, AT_FDCWD, arg(path), arg(status), AT_SYMLINK_NOFOLLOW)));
}

int fstat(int fd, struct stat* status) noexcept {
    return static_cast<int>(checked(systemCall(__NR_fstat, fd, arg(status))));
}

int rename(const char* from, const char* to) noexcept {
    return static_cast<int>(
        checked(systemCall(__NR_renameat, AT_FDCWD, arg(from), AT_FDCWD, arg(to))));
}

int unlink(const char* path) noexcept {
    return static_cast<int>(checked(systemCall(__NR_unlinkat, AT_FDCWD, arg(path), 0)));
}

ssize_t readlink(const char* __restrict path, char* __restrict into, size_t size) noexcept {
    return checked(systemCall(__NR_readlinkat, AT_FDCWD, arg(path), arg(into), size));
}

int fchown(int fd, uid_t owner, gid_t group) noexcept {
    return static_cast<int>(checked(systemCall(__NR_fchown, fd, owner, group)));
}

int fchmod(int fd, mode_t mode) noexcept {
    return static_cast<int>(checked(systemCall(__NR_fchmod, fd, mode)));
}

int fsync(int fd) {
    return static_cast<int>(checked(systemCall(__NR_fsync, fd)));
}

}  // extern "C"
