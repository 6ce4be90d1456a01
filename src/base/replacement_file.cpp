/*
 * Creates a uniquely named file beside a target, then either renames it over the target or removes
 * it. The serial counter outlives each call, so retries and later replacements in the same process
 * move on to new names.
 */
#include "base/replacement_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "base/decimal_text.h"

namespace selfdoc {
namespace {

unsigned gLastSerial = 0;

}  // namespace

std::string replacementName(const std::string& target, const char* prefix) {
    std::string name;
    // For "a/b.txt" rfind gives 1, so the two characters "a/" are kept.
    name.assign(target, 0, target.rfind('/') + 1);  // npos + 1: no folder
    name += prefix;
    appendDecimal(name, ::getpid());
    name += '-';
    appendDecimal(name, ++gLastSerial);
    return name;
}

int openReplacement(const std::string& target, const char* prefix, unsigned mode,
                    std::string& name) {
    for (int attempt = 0; attempt < kReplacementNameAttempts; ++attempt) {
        name = replacementName(target, prefix);
        int fd;
        do {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        // O_EXCL turns a taken name into EEXIST, the one error worth another serial.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

int closeReplacement(int fd, const char* name, const char* target, bool complete) {
    int error = complete && ::fsync(fd) != 0 ? errno : 0;
    // An interrupted close has still closed the descriptor, and the file is on the disk.
    if (::close(fd) != 0 && errno != EINTR && error == 0) {
        error = errno;
    }
    if (complete && error == 0 && ::rename(name, target) != 0) {
        error = errno;
    }
    // The error is already saved, so unlink cannot change the answer.
    if (!complete || error != 0) {
        ::unlink(name);
    }
    return error;
}

}  // namespace selfdoc
