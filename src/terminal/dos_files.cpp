/*
 * Gives the print command small integer handles that stand for a disk file, a running lp process
 * or a sink that drops its data. Opening first asks deviceFor what the name means, then opens a
 * path or starts lp on one end of a socket pair, and records the result in a free slot whose index
 * is the handle. Writes go to the slot's descriptor, with printer text encoded in chunks on the
 * way. A printer failure during a write is kept in the slot and comes out only at close, which
 * ends lp's input, waits for lp and frees the slot.
 */
#include "terminal/dos_files.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "image/title_row.h"
#include "pc/cp437.h"
#include "pc/device_name.h"
#include "pc/write_all.h"
#include "terminal/posix_file_error.h"
#include "terminal/printer_text.h"

extern char** environ;

namespace selfdoc {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as every program creates files
constexpr std::size_t kPrinterChunk = 1024;

// Why writeAll failed; a write that took nothing sets no errno.
FileError writeError() {
    return errno == 0 ? FileError::ShortWrite : fileErrorFromErrno(errno);
}

int openRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Waits for `pid` to end; answers its status.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 0;
        }
    }
    return status;
}

// Spawns `argv` with `input` as its standard input and /dev/null as its output; answers the
// child's PID or -1.
pid_t spawnWithInput(char* const argv[], int input) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // The viewer's own signal handling (raw terminal, resize) is not lp's. In a session of its
    // own lp has no controlling terminal, so it can neither read a password from the reader's
    // terminal nor change its modes, nor get the terminal's signals.
    sigset_t none;
    // The signal mask is inherited through execve, so an empty one is set to let lp receive every
    // signal.
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Handlers fall back to the default at execve by themselves, but an ignored signal stays
    // ignored; hence the explicit list.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                    SIGWINCH, SIGALRM, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, sig);
    }
    pid_t pid = -1;
    // The chain stops at the first failure, and then nothing is spawned. The actions run in this
    // order in the child: standard error is copied from standard output, so it must follow the
    // opening of /dev/null.
    const bool ready =
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0 &&
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID) == 0;
    if (ready && posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

DosFiles::DosFiles(const std::uint8_t* titleText) : jobTitle_(trimmedTitle(titleText)) {}

// Closing a printer slot waits for lp, so destruction can block until lp ends.
DosFiles::~DosFiles() {
    for (int h = 0; h < kSlots; ++h) {
        if (slots_[h].kind != Kind::Free) {
            close(h);
        }
    }
}

FileServices::Opened DosFiles::createFile(const std::uint8_t* name) {
    return openName(name, O_CREAT | O_TRUNC | O_WRONLY);
}

// Without O_CREAT, a file that does not exist is an error here.
FileServices::Opened DosFiles::openFile(const std::uint8_t* name) {
    return openName(name, O_RDWR);
}

// Device names are tried before the file system. For a file, the bytes of the zero-terminated name
// go to open unchanged, with no code page conversion.
FileServices::Opened DosFiles::openName(const std::uint8_t* name, int flags) {
    const DeviceName device = deviceFor(name);
    switch (device.kind) {
        case DeviceName::Kind::Null:
            return takeSlot({Kind::Null, -1, -1});
        case DeviceName::Kind::Printer:
            return startPrinter(device.destination);
        case DeviceName::Kind::File:
            break;
    }
    // O_NOCTTY: a terminal named as the file must not become the viewer's controlling one.
    const int fd = openRetrying(reinterpret_cast<const char*>(name), flags | O_CLOEXEC | O_NOCTTY,
                                kNewFileMode);
    if (fd < 0) {
        return fileErrorFromErrno(errno);
    }
    // takeSlot does not take over the descriptor when it fails, so it is closed here.
    const Opened opened = takeSlot({Kind::File, fd, -1});
    if (!opened.handle) {
        ::close(fd);
    }
    return opened;
}

FileServices::Opened DosFiles::startPrinter(const char* destination) {
    int ends[2];
    // Both ends are close-on-exec. lp gets its end as a copy on standard input and does not
    // inherit the sending end, which would keep it from ever seeing the end of its input.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return fileErrorFromErrno(errno);
    }
    // lp reads only; the viewer only sends.
    ::shutdown(ends[0], SHUT_WR);
    ::shutdown(ends[1], SHUT_RD);
    char lp[] = "lp";
    char titleOption[] = "-t";
    char destinationOption[] = "-d";
    std::string destinationName = destination != nullptr ? destination : "";
    // The unused places stay null and end the list: lp -t TITLE, or lp -t TITLE -d LPT2 when a
    // destination is given.
    char* argv[] = {lp, titleOption, jobTitle_.data(), nullptr, nullptr, nullptr};
    if (destination != nullptr) {
        argv[3] = destinationOption;
        argv[4] = destinationName.data();
    }
    const pid_t pid = spawnWithInput(argv, ends[0]);
    ::close(ends[0]);
    if (pid < 0) {
        ::close(ends[1]);
        return FileError::PrinterMissing;
    }
    const Opened opened = takeSlot({Kind::Printer, ends[1], pid});
    // Closing the sending end first gives lp an empty input to finish on; waiting before that
    // could hang.
    if (!opened.handle) {
        ::close(ends[1]);
        reap(pid);
    }
    return opened;
}

// The lowest free index becomes the handle, so a closed handle's number is used again by a later
// open.
FileServices::Opened DosFiles::takeSlot(Slot slot) {
    for (int h = 0; h < kSlots; ++h) {
        if (slots_[h].kind == Kind::Free) {
            slots_[h] = slot;
            return h;
        }
    }
    return FileError::TooManyOpen;
}

DosFiles::Slot* DosFiles::slotFor(Handle handle) {
    if (handle < 0 || handle >= kSlots || slots_[handle].kind == Kind::Free) {
        return nullptr;
    }
    return &slots_[handle];
}

FileError DosFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    switch (slot->kind) {
        case Kind::File:
            errno = 0;
            return writeAll(slot->fd, {data, count}) ? FileError::None : writeError();
        case Kind::Printer: {
            // Room for a full chunk in which each byte grows to its longest encoding. A count of
            // 2500 is sent as 1024, 1024 and 452 bytes.
            std::array<std::uint8_t, kMaxPrinterBytesPerByte * kPrinterChunk> buffer;
            for (std::size_t at = 0; at < count; at += kPrinterChunk) {
                const std::size_t n = std::min<std::size_t>(kPrinterChunk, count - at);
                const std::size_t bytes = encodeForPrinter({data + at, n}, buffer.data());
                errno = 0;
                if (!writeAll(slot->fd, {buffer.data(), bytes}, WriteTo::socket)) {
                    // lp has gone: the spooler refused the job or lp failed, which its exit
                    // status tells at the close.
                    slot->failed = writeError();
                    return FileError::None;
                }
            }
            return FileError::None;
        }
        case Kind::Null:
        case Kind::Free:
            break;
    }
    return FileError::None;
}

FileError DosFiles::close(Handle handle) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    FileError error = FileError::None;
    // An interrupted close is not counted as an error. For a printer this close is what ends lp's
    // input, so it has to come before the wait.
    if (slot->fd >= 0 && ::close(slot->fd) != 0 && errno != EINTR) {
        error = fileErrorFromErrno(errno);
    }
    if (slot->pid > 0) {
        const int status = reap(slot->pid);
        // lp's own failure outranks what the writes recorded: a send usually fails because lp has
        // already ended. The recorded error is answered only if lp exited with 0.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = FileError::JobRefused;
        } else if (slot->failed != FileError::None) {
            error = slot->failed;
        }
    }
    *slot = Slot{};
    return error;
}

}  // namespace selfdoc
