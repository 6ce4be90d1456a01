// posix_spawnp by fork and execve, the program searched along PATH here, no shell. The
// child applies the attributes and the file actions in order, then tries each directory; if
// no execve succeeds it sends its errno through a close-on-exec pipe, which is how the
// parent tells a failed spawn (answered as the error) from a started one (the pipe closes
// empty at the execve).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>

#include "runtime/linux/system_call.h"

namespace {

// Size of the one table that posix_spawn_file_actions_init allocates. It never grows, so a ninth
// action is refused with ENOMEM.
constexpr int kMaxActions = 8;
constexpr std::size_t kMaxPath = 4096;
constexpr int kHighestSignal = 64;

enum class ActionKind { Open, Dup2, Close };

struct Action {
    ActionKind kind;
    int fd;
    int from;  // Dup2: the descriptor copied
    // Open: the caller's pointer is kept, not a copy of the text, so the string must stay valid
    // until the spawn.
    const char* path;
    int flags;
    mode_t mode;
};

// What the spawn calls keep, each in the opaque structure its caller owns. Only the
// structures' size and alignment are used, never the C library's fields in them.
struct FileActions {
    Action* table;
    int used;
};
struct Attributes {
    short flags;
    sigset_t mask;      // POSIX_SPAWN_SETSIGMASK
    sigset_t defaults;  // POSIX_SPAWN_SETSIGDEF
};
// The init calls build these states inside the caller's structures. A field added here that
// outgrew them would overwrite the caller's memory, so the build stops instead.
static_assert(sizeof(FileActions) <= sizeof(posix_spawn_file_actions_t) &&
              alignof(FileActions) <= alignof(posix_spawn_file_actions_t));
static_assert(sizeof(Attributes) <= sizeof(posix_spawnattr_t) &&
              alignof(Attributes) <= alignof(posix_spawnattr_t));

// Valid only after the matching init call has built a State at this address. std::launder is
// needed because the pointer still has the opaque type, not that of the object living there.
template <typename State, typename Opaque>
State& stateIn(Opaque* opaque) {
    return *std::launder(reinterpret_cast<State*>(opaque));
}
template <typename State, typename Opaque>
const State& stateIn(const Opaque* opaque) {
    return *std::launder(reinterpret_cast<const State*>(opaque));
}

int addAction(posix_spawn_file_actions_t* actions, const Action& action) {
    FileActions& state = stateIn<FileActions>(actions);
    if (state.used >= kMaxActions) {
        return ENOMEM;
    }
    state.table[state.used++] = action;
    return 0;
}

// Runs in the child only. The int goes out whole, as the parent takes a full sizeof error bytes as
// the sign of a failed spawn; _exit then ends the copy of the parent without returning into its
// code.
[[noreturn]] void failChild(int report, int error) {
    ssize_t sent;
    do {
        sent = write(report, &error, sizeof error);
    } while (sent < 0 && errno == EINTR);
    _exit(127);
}

// Answers 0 or the errno to report. A failing close is passed over, so closing a descriptor that
// is not open does not stop the spawn.
int applyAction(const Action& action) {
    switch (action.kind) {
        case ActionKind::Dup2:
            return dup2(action.from, action.fd) < 0 ? errno : 0;
        case ActionKind::Close:
            close(action.fd);
            return 0;
        case ActionKind::Open: {
            const int fd = open(action.path, action.flags, action.mode);
            if (fd < 0) {
                return errno;
            }
            // open picks the lowest free descriptor, which may already be the one asked for. Then
            // it must stay open; otherwise it is copied to its place and the extra one closed.
            if (fd != action.fd) {
                const int moved = dup2(fd, action.fd);
                close(fd);
                if (moved < 0) {
                    return errno;
                }
            }
            return 0;
        }
    }
    return EINVAL;
}

// Tries `file` in each directory of PATH (or as it is when it holds a slash). Answers the
// error to report when none could be started.
int executeSearching(const char* file, char* const argv[], char* const envp[]) {
    if (strchr(file, '/') != nullptr) {
        execve(file, argv, envp);
        return errno;
    }
    const char* path = getenv("PATH");
    if (path == nullptr) {
        path = "/bin:/usr/bin";
    }
    const std::size_t fileLength = strlen(file);
    // ENOENT stands unless some directory gave EACCES. That one is remembered while the search
    // goes on, so a later directory can still start the program, and a search that fails names the
    // more telling error.
    int error = ENOENT;
    // With PATH "/bin::/usr/bin" and file "lp" this tries /bin/lp, ./lp and /usr/bin/lp. A colon
    // at the end of PATH also gives a last empty entry, because start then stands on the
    // terminating zero.
    for (const char* start = path;; ++start) {
        const char* end = strchr(start, ':');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : strlen(start);
        char candidate[kMaxPath];
        if (length + 1 + fileLength < sizeof candidate) {
            std::size_t at = 0;
            if (length == 0) {
                candidate[at++] = '.';  // an empty entry is the working directory
            }
            memcpy(candidate + at, start, length);
            at += length;
            candidate[at++] = '/';
            memcpy(candidate + at, file, fileLength + 1);
            // Comes back only on failure. A missing file or directory moves on to the next entry;
            // an error other than these and EACCES ends the search at once.
            execve(candidate, argv, envp);
            if (errno == EACCES) {
                error = EACCES;
            } else if (errno != ENOENT && errno != ENOTDIR) {
                return errno;
            }
        }
        if (end == nullptr) {
            return error;
        }
        // Leaves start on the colon; the loop's ++start steps over it.
        start = end;
    }
}

// The child's side of the spawn, working on its own copy of the parent's memory. Attributes come
// before file actions, and each failure that is checked goes to the parent through report.
[[noreturn]] void runChild(int report, const char* file, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[],
                           char* const envp[]) {
    if (attributes != nullptr) {
        const Attributes& state = stateIn<Attributes>(attributes);
        if ((state.flags & POSIX_SPAWN_SETSIGDEF) != 0) {
            struct sigaction defaultAction {};
            defaultAction.sa_handler = SIG_DFL;
            // Goes through every signal number and resets those in the set. The result is ignored,
            // since SIGKILL and SIGSTOP refuse a new action and have the default one anyway.
            for (int signal = 1; signal <= kHighestSignal; ++signal) {
                if (sigismember(&state.defaults, signal) == 1) {
                    sigaction(signal, &defaultAction, nullptr);
                }
            }
        }
        if ((state.flags & POSIX_SPAWN_SETSID) != 0 &&
            selfdoc::runtime::checked(selfdoc::runtime::systemCall(__NR_setsid)) < 0) {
            failChild(report, errno);
        }
        // Set after the default actions, so that a pending signal which the new mask lets through
        // meets the default action and not a handler copied from the parent.
        if ((state.flags & POSIX_SPAWN_SETSIGMASK) != 0) {
            sigprocmask(SIG_SETMASK, &state.mask, nullptr);
        }
    }
    if (actions != nullptr) {
        const FileActions& state = stateIn<FileActions>(actions);
        for (int k = 0; k < state.used; ++k) {
            if (const int error = applyAction(state.table[k]); error != 0) {
                failChild(report, error);
            }
        }
    }
    // executeSearching returns only when nothing was started, so its answer is always an error to
    // report.
    failChild(report, executeSearching(file, argv, envp));
}

}  // namespace

using selfdoc::runtime::arg;
using selfdoc::runtime::checked;
using selfdoc::runtime::systemCall;

extern "C" {

// Returns only on failure, with -1 and errno set; on success the new program has replaced this
// one.
int execve(const char* path, char* const argv[], char* const envp[]) noexcept {
    return static_cast<int>(checked(systemCall(__NR_execve, arg(path), arg(argv), arg(envp))));
}

int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions) noexcept {
    Action* table = new (std::nothrow) Action[kMaxActions];
    if (table == nullptr) {
        return ENOMEM;
    }
    new (actions) FileActions{table, 0};
    return 0;
}

// Frees the table and leaves a null one, so a second destroy does nothing. The structure needs a
// new init before actions are added again.
int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t* actions) noexcept {
    delete[] stateIn<FileActions>(actions).table;
    new (actions) FileActions{nullptr, 0};
    return 0;
}

int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int from,
                                     int fd) noexcept {
    return addAction(actions, {ActionKind::Dup2, fd, from, nullptr, 0, 0});
}

int posix_spawn_file_actions_addclose(posix_spawn_file_actions_t* actions, int fd) noexcept {
    return addAction(actions, {ActionKind::Close, fd, -1, nullptr, 0, 0});
}

int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* __restrict actions, int fd,
                                     const char* __restrict path, int flags, mode_t mode) noexcept {
    return addAction(actions, {ActionKind::Open, fd, -1, path, flags, mode});
}

int posix_spawnattr_init(posix_spawnattr_t* attributes) noexcept {
    new (attributes) Attributes{};
    return 0;
}

// Nothing to free: Attributes holds its flags and both signal sets by value.
int posix_spawnattr_destroy(posix_spawnattr_t*) noexcept {
    return 0;
}

int posix_spawnattr_setflags(posix_spawnattr_t* attributes, short flags) noexcept {
    stateIn<Attributes>(attributes).flags = flags;
    return 0;
}

int posix_spawnattr_setsigmask(posix_spawnattr_t* __restrict attributes,
                               const sigset_t* __restrict mask) noexcept {
    stateIn<Attributes>(attributes).mask = *mask;
    return 0;
}

int posix_spawnattr_setsigdefault(posix_spawnattr_t* __restrict attributes,
                                  const sigset_t* __restrict signals) noexcept {
    stateIn<Attributes>(attributes).defaults = *signals;
    return 0;
}

// Answers 0 or an error number, not -1 with errno. It blocks until the child has either reached
// its execve or reported why it could not.
int posix_spawnp(pid_t* __restrict pid, const char* __restrict file,
                 const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* __restrict attributes, char* const argv[],
                 char* const envp[]) {
    int report[2];
    // Close-on-exec on the writing end makes the scheme work: if the started program kept it open,
    // the read below would wait for as long as that program held it.
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    // With SIGCHLD as the only flag, clone acts as fork: memory is copied, not shared, and the
    // zero stack lets the child go on with its copy of this one.
    const long child = checked(systemCall(__NR_clone, SIGCHLD, 0, 0, 0, 0));
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        runChild(report[1], file, actions, attributes, argv, envp);
    }
    // The parent's own writing end has to go before the read, or the pipe would never report its
    // end.
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // A full int means that the child failed and is exiting with 127. It is waited for here, as
    // the caller gets no PID to reap it with.
    if (got == sizeof error) {
        while (waitpid(static_cast<pid_t>(child), nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    // Written only on success; after a failure the caller's variable keeps its value.
    if (pid != nullptr) {
        *pid = static_cast<pid_t>(child);
    }
    return 0;
}

}  // extern "C"
