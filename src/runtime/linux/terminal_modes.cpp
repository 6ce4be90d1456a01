// tcgetattr and tcsetattr: the C library's termios is larger than the kernel's (more control
// characters, and the speeds), so the modes are copied field by field.
#include <errno.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "runtime/linux/system_call.h"

namespace {

// Both copy loops stop here, at the kernel's count; the C library's array is longer, and tcgetattr
// leaves its remaining entries zero.
constexpr int kKernelControlCharacters = 19;

// TCGETS writes straight into this layout, so order and sizes must stay the kernel's: four 4-byte
// mode words, one byte, then 19 bytes, 36 in all.
struct KernelTermios {
    tcflag_t inputModes;
    tcflag_t outputModes;
    tcflag_t controlModes;
    tcflag_t localModes;
    cc_t lineDiscipline;
    cc_t controlCharacters[kKernelControlCharacters];
};

}  // namespace

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

int tcgetattr(int fd, struct termios* modes) noexcept {
    KernelTermios kernel{};
    // On failure the caller's modes are left untouched.
    if (checked(systemCall(__NR_ioctl, fd, TCGETS, arg(&kernel))) != 0) {
        return -1;
    }
    *modes = termios{};
    modes->c_iflag = kernel.inputModes;
    modes->c_oflag = kernel.outputModes;
    modes->c_cflag = kernel.controlModes;
    modes->c_lflag = kernel.localModes;
    modes->c_line = kernel.lineDiscipline;
    for (int k = 0; k < kKernelControlCharacters; ++k) {
        modes->c_cc[k] = kernel.controlCharacters[k];
    }
    // This layout has no speed fields, so the speed is taken from the control-mode bits and given
    // for both directions.
    modes->c_ispeed = kernel.controlModes & (CBAUD | CBAUDEX);
    modes->c_ospeed = modes->c_ispeed;
    return 0;
}

// c_ispeed and c_ospeed are not read: the speed reaches the kernel through the bits in c_cflag.
int tcsetattr(int fd, int when, const struct termios* modes) noexcept {
    KernelTermios kernel{};
    kernel.inputModes = modes->c_iflag;
    kernel.outputModes = modes->c_oflag;
    kernel.controlModes = modes->c_cflag;
    kernel.localModes = modes->c_lflag;
    kernel.lineDiscipline = modes->c_line;
    for (int k = 0; k < kKernelControlCharacters; ++k) {
        kernel.controlCharacters[k] = modes->c_cc[k];
    }
    // TCSETS applies at once, TCSETSW after pending output has been sent, and TCSETSF also
    // discards unread input. Another value of when fails with EINVAL before the terminal is
    // touched.
    unsigned long request = TCSETS;
    if (when == TCSADRAIN) {
        request = TCSETSW;
    } else if (when == TCSAFLUSH) {
        request = TCSETSF;
    } else if (when != TCSANOW) {
        return static_cast<int>(checked(-EINVAL));
    }
    return static_cast<int>(checked(systemCall(__NR_ioctl, fd, arg(request), arg(&kernel))));
}

int tcflush(int fd, int queue) noexcept {
    return static_cast<int>(checked(systemCall(__NR_ioctl, fd, TCFLSH, queue)));
}

}  // extern "C"
