// Signal actions and masks. The kernel's sigaction holds a 64-bit mask and, on x86_64, needs
// a restorer that returns from the handler; the C library's holds a 1024-bit mask.
#include <errno.h>
#include <signal.h>

#include "runtime/linux/system_call.h"

extern "C" void selfdocSignalReturn();

namespace {

constexpr unsigned long kRestorerFlag = 0x04000000;  // SA_RESTORER, the kernel's own
constexpr int kKernelMaskBytes = 8;
// The real-time signals a program may use: the C library keeps the first two for its
// threads, and the same range here keeps SIGRTMIN meaning the same in both builds.
constexpr int kFirstRealTimeSignal = 34;
constexpr int kLastRealTimeSignal = 64;

struct KernelSigaction {
    void* handler;
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};

bool validSignal(int signal) {
    return signal >= 1 && signal <= 64;
}

unsigned long bitOf(int signal) {
    return 1UL << (signal - 1);
}

}  // namespace

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

int __libc_current_sigrtmin() noexcept {
    return kFirstRealTimeSignal;
}

int __libc_current_sigrtmax() noexcept {
    return kLastRealTimeSignal;
}

int sigemptyset(sigset_t* set) noexcept {
    *set = sigset_t{};
    return 0;
}

int sigfillset(sigset_t* set) noexcept {
    *set = sigset_t{};
    set->__val[0] = ~0UL;
    return 0;
}

int sigaddset(sigset_t* set, int signal) noexcept {
    if (!validSignal(signal)) {
        return static_cast<int>(checked(-EINVAL));
    }
    set->__val[0] |= bitOf(signal);
    return 0;
}

int sigdelset(sigset_t* set, int signal) noexcept {
    if (!validSignal(signal)) {
        return static_cast<int>(checked(-EINVAL));
    }
    set->__val[0] &= ~bitOf(signal);
    return 0;
}

int sigismember(const sigset_t* set, int signal) noexcept {
    if (!validSignal(signal)) {
        return static_cast<int>(checked(-EINVAL));
    }
    return (set->__val[0] & bitOf(signal)) != 0 ? 1 : 0;
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* previous) noexcept {
    KernelSigaction wanted{};
    if (action != nullptr) {
        wanted.handler = reinterpret_cast<void*>(action->sa_handler);
        wanted.flags = static_cast<unsigned long>(action->sa_flags);
        wanted.mask = action->sa_mask.__val[0];
#if defined(__x86_64__)
        wanted.flags |= kRestorerFlag;
        wanted.restorer = selfdocSignalReturn;
#endif
    }
    KernelSigaction was{};
    if (checked(systemCall(__NR_rt_sigaction, signal, action != nullptr ? arg(&wanted) : 0,
                           previous != nullptr ? arg(&was) : 0, kKernelMaskBytes)) != 0) {
        return -1;
    }
    if (previous != nullptr) {
        *previous = {};
        previous->sa_handler = reinterpret_cast<__sighandler_t>(was.handler);
        previous->sa_flags = static_cast<int>(was.flags & ~kRestorerFlag);
        previous->sa_mask.__val[0] = was.mask;
    }
    return 0;
}

int sigprocmask(int how, const sigset_t* set, sigset_t* previous) noexcept {
    unsigned long was = 0;
    if (checked(systemCall(__NR_rt_sigprocmask, how, set != nullptr ? arg(&set->__val[0]) : 0,
                           previous != nullptr ? arg(&was) : 0, kKernelMaskBytes)) != 0) {
        return -1;
    }
    if (previous != nullptr) {
        *previous = sigset_t{};
        previous->__val[0] = was;
    }
    return 0;
}

}  // extern "C"
