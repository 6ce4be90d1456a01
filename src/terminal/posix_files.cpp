#include "terminal/posix_files.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "base/replacement_file.h"
#include "image/title_row.h"
#include "pc/cp437.h"
#include "pc/device_name.h"
#include "terminal/posix_file_error.h"
#include "terminal/printer_text.h"
#include "terminal/terminal.h"

extern char** environ;

namespace selfdoc {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as every program creates files
constexpr std::size_t kPrinterChunk = 1024;
// As the kernel follows them: at most 40 links on one name, each at most a path long.
constexpr int kMaxLinksFollowed = 40;
constexpr std::size_t kMaxLinkLength = 4096;

// Writes all of `bytes` to `fd`, waiting while a non-blocking `fd` takes nothing at most
// `patience` milliseconds at a time (negative: no limit), and beside the end signals: an end
// gives Interrupted, a wait past the patience TimedOut.
FileError writeWaiting(int fd, std::span<const std::uint8_t> bytes, bool socket, int patience) {
    switch (writeAll(fd, bytes, socket ? WriteTo::Socket : WriteTo::File, waitForDescriptor,
                     patience)) {
        case WriteOutcome::Written:
            return FileError::None;
        case WriteOutcome::Failed:
            return fileErrorFromErrno(errno);
        case WriteOutcome::Refused:
            return FileError::ShortWrite;
        case WriteOutcome::TimedOut:
            return FileError::TimedOut;
        case WriteOutcome::Ended:
            return FileError::Interrupted;
    }
    return FileError::Other;
}

long long monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// How often the wait for lp to end looks again; it is woken at once by an end signal.
constexpr int kPrinterPollMilliseconds = 20;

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
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU,
                    SIGCHLD, SIGWINCH, SIGALRM, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, sig);
    }
    pid_t pid = -1;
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

PosixFiles::PosixFiles(const std::uint8_t* titleText, AfterClose afterClose, int printerPatience)
    : jobTitle_(trimmedTitle(titleText)),
      afterClose_(afterClose),
      printerPatience_(printerPatience) {}

PosixFiles::~PosixFiles() {
    for (int h = 0; h < kSlots; ++h) {
        if (slots_[h].kind == Kind::Replacement) {
            slots_[h].failed = FileError::Interrupted;  // never rename a half-written file
        }
        if (slots_[h].kind != Kind::Free) {
            close(h);
        }
    }
}

FileServices::Opened PosixFiles::createFile(const std::uint8_t* name) {
    const DeviceName device = deviceFor(name);
    if (device.kind != DeviceName::Kind::File) {
        return openDevice(device);
    }
    // A link is followed to the file it names, which is then replaced as any file is, so a
    // failed write leaves it whole and the link stays.
    std::string path = reinterpret_cast<const char*>(name);
    struct stat st {};
    for (int links = 0; ::lstat(path.c_str(), &st) == 0; ++links) {
        if (S_ISREG(st.st_mode)) {
            return createReplacement(path.c_str(), &st);
        }
        if (!S_ISLNK(st.st_mode)) {
            // A device or a FIFO is written where it is; a directory fails here.
            return openInPlace(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        }
        if (links == kMaxLinksFollowed) {
            return fileErrorFromErrno(ELOOP);
        }
        char target[kMaxLinkLength];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) == sizeof target) {
            return length < 0 ? fileErrorFromErrno(errno) : FileError::Other;
        }
        const std::size_t slash = path.rfind('/');
        const std::string folder =
            target[0] == '/' || slash == std::string::npos ? "" : path.substr(0, slash + 1);
        path = folder + std::string(target, static_cast<std::size_t>(length));
    }
    if (errno != ENOENT) {
        return fileErrorFromErrno(errno);
    }
    // Nothing by that name, or a link to nothing: the file is made where the name leads.
    return createReplacement(path.c_str(), nullptr);
}

FileServices::Opened PosixFiles::openFile(const std::uint8_t* name) {
    const DeviceName device = deviceFor(name);
    if (device.kind != DeviceName::Kind::File) {
        return openDevice(device);
    }
    // Write-only: opened for reading too, a FIFO without a reader would open and swallow the
    // text.
    return openInPlace(reinterpret_cast<const char*>(name), O_WRONLY);
}

FileServices::Opened PosixFiles::openDevice(const DeviceName& device) {
    if (device.kind == DeviceName::Kind::Null) {
        Slot slot;
        slot.kind = Kind::Null;
        return takeSlot(std::move(slot));
    }
    return startPrinter(device.destination);
}

FileServices::Opened PosixFiles::openInPlace(const char* path, int flags) {
    // O_NONBLOCK: a FIFO or device that nothing reads fails the open (ENXIO) instead of
    // waiting for a reader. O_NOCTTY: a terminal named as the file must not become the
    // viewer's controlling one.
    const int fd = openRetrying(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    if (fd < 0) {
        return fileErrorFromErrno(errno);
    }
    Slot slot;
    slot.kind = Kind::File;
    slot.fd = fd;
    const Opened opened = takeSlot(std::move(slot));
    if (!opened) {
        ::close(fd);
    }
    return opened;
}

FileServices::Opened PosixFiles::createReplacement(const char* path, const struct stat* existing) {
    const std::string target = path;
    if (target.empty() || target.back() == '/') {
        return target.empty() ? FileError::NotFound : FileError::IsDirectory;
    }
    std::string temporary;
    const int fd = openReplacement(target, ".selfdoc-print-", kNewFileMode, temporary);
    if (fd < 0) {
        return fileErrorFromErrno(errno);
    }
    if (existing != nullptr) {
        // The replacement keeps the old file's owner and permissions where it may (the owner
        // only when the viewer may give it away, as root may); the owner goes first, since a
        // change of owner clears the set-user and set-group bits.
        [[maybe_unused]] const int owned = ::fchown(fd, existing->st_uid, existing->st_gid);
        ::fchmod(fd, existing->st_mode & 07777);
    }
    Slot slot;
    slot.kind = Kind::Replacement;
    slot.fd = fd;
    slot.target = target;
    slot.temporary = temporary;
    const Opened opened = takeSlot(std::move(slot));
    if (!opened) {
        closeReplacement(fd, temporary.c_str(), path, false);
    }
    return opened;
}

FileServices::Opened PosixFiles::startPrinter(const char* destination) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return fileErrorFromErrno(errno);
    }
    // lp reads only; the viewer only sends, without blocking, so that an lp that stops
    // reading cannot hold it.
    ::shutdown(ends[0], SHUT_WR);
    ::shutdown(ends[1], SHUT_RD);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    char lp[] = "lp";
    char titleOption[] = "-t";
    char destinationOption[] = "-d";
    std::string destinationName = destination != nullptr ? destination : "";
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
    Slot slot;
    slot.kind = Kind::Printer;
    slot.fd = ends[1];
    slot.pid = pid;
    const Opened opened = takeSlot(std::move(slot));
    if (!opened) {
        ::close(ends[1]);
        ::kill(pid, SIGKILL);
        reap(pid);
    }
    return opened;
}

FileServices::Opened PosixFiles::takeSlot(Slot slot) {
    for (int h = 0; h < kSlots; ++h) {
        if (slots_[h].kind == Kind::Free) {
            slots_[h] = std::move(slot);
            return h;
        }
    }
    return FileError::TooManyOpen;
}

PosixFiles::Slot* PosixFiles::slotFor(Handle handle) {
    if (handle < 0 || handle >= kSlots || slots_[handle].kind == Kind::Free) {
        return nullptr;
    }
    return &slots_[handle];
}

FileError PosixFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    switch (slot->kind) {
        case Kind::File:
        case Kind::Replacement: {
            // A FIFO whose reader does not read, or a device under flow control (a stopped
            // terminal, a serial line), may take nothing for good: it is given as long as lp.
            FileError error = writeWaiting(slot->fd, {data, count}, false, printerPatience_);
            if (error == FileError::TimedOut) {
                error = FileError::NotTaken;
            }
            if (slot->failed == FileError::None) {
                slot->failed = error;
            }
            return error;
        }
        case Kind::Printer:
            return writeToPrinter(*slot, {data, count});
        case Kind::Null:
        case Kind::Free:
            break;
    }
    return FileError::None;
}

FileError PosixFiles::writeToPrinter(Slot& slot, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, kMaxPrinterBytesPerByte * kPrinterChunk> buffer;
    for (std::size_t at = 0; at < data.size() && slot.failed == FileError::None;
         at += kPrinterChunk) {
        const std::size_t n = std::min<std::size_t>(kPrinterChunk, data.size() - at);
        const std::size_t bytes = encodeForPrinter(data.subspan(at, n), buffer.data());
        slot.failed = writeWaiting(slot.fd, {buffer.data(), bytes}, true, printerPatience_);
    }
    switch (slot.failed) {
        case FileError::TimedOut:
        case FileError::Interrupted:
            return slot.failed;
        default:
            // lp has gone: the spooler refused the job or lp failed, which its exit status
            // tells at the close.
            return FileError::None;
    }
}

FileError PosixFiles::close(Handle handle) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    FileError error = FileError::None;
    switch (slot->kind) {
        case Kind::File:
            error = closeDescriptor(slot->fd);
            break;
        case Kind::Replacement:
            error = finishReplacement(*slot);
            break;
        case Kind::Printer:
            ::close(slot->fd);
            error = finishPrinter(*slot);
            break;
        case Kind::Null:
        case Kind::Free:
            break;
    }
    *slot = Slot{};
    if (afterClose_.run != nullptr) {
        afterClose_.run(afterClose_.context);
    }
    return error;
}

FileError PosixFiles::closeDescriptor(int fd) {
    if (::close(fd) != 0 && errno != EINTR) {
        return fileErrorFromErrno(errno);
    }
    return FileError::None;
}

FileError PosixFiles::finishReplacement(Slot& slot) {
    // The old file is replaced only by a whole new one.
    const bool whole = slot.failed == FileError::None;
    const int error = closeReplacement(slot.fd, slot.temporary.c_str(), slot.target.c_str(), whole);
    if (!whole) {
        return slot.failed;
    }
    return error == 0 ? FileError::None : fileErrorFromErrno(error);
}

FileError PosixFiles::finishPrinter(Slot& slot) {
    // lp normally hands the job to the spooler and ends within milliseconds; the patience
    // bounds the wait for one that hangs, and an end signal cuts it short.
    FileError error = slot.failed;
    const long long deadline = monotonicMilliseconds() + printerPatience_;
    int status = 0;
    bool ended = false;
    while (error != FileError::TimedOut && error != FileError::Interrupted) {
        const pid_t done = ::waitpid(slot.pid, &status, WNOHANG);
        if (done == slot.pid || (done < 0 && errno != EINTR)) {
            ended = true;
            break;
        }
        if (monotonicMilliseconds() >= deadline) {
            error = FileError::TimedOut;
        } else if (waitForDescriptor(-1, 0, kPrinterPollMilliseconds) == Readiness::Ended) {
            error = FileError::Interrupted;
        }
    }
    if (!ended) {
        // lp leads a session and process group of its own: end all of it.
        ::kill(-slot.pid, SIGKILL);
        ::kill(slot.pid, SIGKILL);
        reap(slot.pid);
        return error;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return FileError::JobRefused;
    }
    return error;
}

}  // namespace selfdoc
