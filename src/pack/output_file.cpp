/*
 * Writes the output to a temporary file in the target's folder and puts it in place on commit. The
 * calls go open, write as often as needed, then commit; the destructor discards whatever was not
 * committed. While the temporary file has a name, that name is also held in process-wide variables
 * for the signal handler, so they serve one named output at a time. They are changed only with the
 * cleanup signals blocked.
 */
#include "pack/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/replacement_file.h"
#include "base/write_all.h"

namespace selfdoc {
namespace {

constexpr std::array kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* kHiddenPrefix = ".selfdoc-pack-";

// The hidden name to remove if the packer is ended before it is renamed; what the handler
// needs is set while the signals are blocked.
char gPendingName[PATH_MAX];
// Indexed like kCleanupSignals: the action to put back for each signal.
std::array<struct sigaction, kCleanupSignals.size()> gPreviousActions{};
// True where this code's handler is installed, so that keepOnSignals restores just those.
std::array<bool, kCleanupSignals.size()> gHandled{};

// Runs in a signal handler, so it keeps to calls allowed there and reads the name from a plain
// array, not a std::string. The signal stays blocked until the handler returns, so putting the
// earlier action back first lets the raised signal take its usual effect.
extern "C" void removePendingAndEnd(int signal) {
    if (gPendingName[0] != '\0') {
        ::unlink(gPendingName);
    }
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
        if (kCleanupSignals[i] == signal) {
            ::sigaction(signal, &gPreviousActions[i], nullptr);
        }
    }
    ::raise(signal);  // delivered with the earlier action as the handler returns
}

// Blocks the cleanup signals for a scope. One that arrives meanwhile stays pending and is
// delivered once the destructor restores the earlier mask.
class CleanupSignalsBlocked {
  public:
    CleanupSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kCleanupSignals) {
            sigaddset(&set, signal);
        }
        ::sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~CleanupSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

  private:
    sigset_t saved_;
};

// Call with the cleanup signals blocked. A signal the packer was started ignoring (as under
// nohup) stays ignored.
void removeOnSignals(const std::string& name) {
    std::snprintf(gPendingName, sizeof gPendingName, "%s", name.c_str());
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = removePendingAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(kCleanupSignals[i], &action, &gPreviousActions[i]);
        // The earlier action is known only after it has been replaced, so an ignored signal is set
        // back at once.
        gHandled[i] = gPreviousActions[i].sa_handler != SIG_IGN;
        if (!gHandled[i]) {
            ::sigaction(kCleanupSignals[i], &gPreviousActions[i], nullptr);
        }
    }
}

// Call with the cleanup signals blocked.
void keepOnSignals() {
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
        if (gHandled[i]) {
            ::sigaction(kCleanupSignals[i], &gPreviousActions[i], nullptr);
            // Cleared so that a second call does not restore the action again.
            gHandled[i] = false;
        }
    }
    gPendingName[0] = '\0';
}

PackError systemError() {
    return PackError{0, 0, std::string("cannot write: ") + std::strerror(errno)};
}

PackError refused(const std::string& why) {
    return PackError{0, 0, "cannot write: " + why};
}

// EISDIR comes from kernels that do not know O_TMPFILE and see only a folder being opened for
// writing.
bool tmpfileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

OutputFile::OutputFile(std::string path, unsigned mode, TemporaryFile kind)
    : path_(std::move(path)), mode_(mode), kind_(kind) {
    const std::filesystem::path target(path_);
    // A bare name such as "out" has no parent path and is written in the current folder.
    folder_ = target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

OutputFile::~OutputFile() {
    discard();
}

Status OutputFile::open(std::optional<FileIdentity> keep) {
    struct stat status {};
    if (::stat(folder_.c_str(), &status) != 0) {
        // A loop of links or a folder that may not be searched is there, but cannot be reached.
        if (errno == ENOENT || errno == ENOTDIR) {
            return refused("the folder " + folder_ + " does not exist");
        }
        return refused("the folder " + folder_ + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return refused(folder_ + " is not a folder");
    }
    if (::stat(path_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return refused("it is a directory");
        }
        // Compares device and inode, and stat follows links, so the document is recognised under
        // another spelling, a hard link or a symbolic link.
        if (keep && *keep == FileIdentity{status.st_dev, status.st_ino}) {
            return refused("it is the document being packed");
        }
        // Replacing by name would put an ordinary file where a device or pipe stood.
        if (!S_ISREG(status.st_mode)) {
            return refused("it exists and is not a regular file");
        }
    } else if (errno != ENOENT) {
        return systemError();
    }
    if (kind_ == TemporaryFile::Unnamed) {
        // O_EXCL is left out because it would forbid linking the file in later, which commit()
        // depends on.
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_);
        if (fd_ >= 0) {
            return std::monostate{};
        }
        // Only a lack of support leads on to the hidden name; a full disk or a denied permission
        // is reported.
        if (!tmpfileUnsupported(errno)) {
            return systemError();
        }
    }
    return createNamed();
}

Status OutputFile::createNamed() {
    // Covers both the creation and the registration: a signal between the two would end the packer
    // with the file left behind.
    const CleanupSignalsBlocked blocked;
    fd_ = openReplacement(path_, kHiddenPrefix, mode_, temporaryName_);
    if (fd_ < 0) {
        return systemError();
    }
    removeOnSignals(temporaryName_);
    named_ = true;
    return std::monostate{};
}

Status OutputFile::write(std::span<const std::uint8_t> bytes) {
    // A failure leaves the descriptor open; discard() cleans up.
    if (!writeAll(fd_, bytes)) {
        return systemError();
    }
    return std::monostate{};
}

Status OutputFile::commit() {
    // An unnamed file gets its hidden name only now, complete: rename() is what replaces the
    // target in one step.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // Skipped when the file was named from the start. linkat never replaces an existing file, so a
    // name already taken gives EEXIST and another one is tried.
    for (int attempt = 0; !named_ && attempt < kReplacementNameAttempts; ++attempt) {
        const std::string name = replacementName(path_, kHiddenPrefix);
        const CleanupSignalsBlocked blocked;
        // The /proc entry is a symbolic link, so it must be followed to link the open file and not
        // the entry.
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {  // no /proc: the way that needs a privilege
            linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            removeOnSignals(name);
            named_ = true;
            temporaryName_ = name;
        } else if (errno != EEXIST) {
            return systemError();
        }
    }
    if (!named_) {
        return systemError();
    }
    const int failed = closeReplacement(fd_, temporaryName_.c_str(), path_.c_str(), true);
    // The descriptor is given up whatever the result, so the destructor must not close it again.
    fd_ = -1;
    {
        // Done only after the replacement, as until then a signal must still remove the hidden
        // name.
        const CleanupSignalsBlocked blocked;
        keepOnSignals();
        named_ = false;
    }
    if (failed != 0) {
        // The error number was kept in `failed` because the signal calls in between may change
        // errno.
        errno = failed;
        return systemError();
    }
    return std::monostate{};
}

// After a commit that reached the replacement, named_ is false and fd_ is -1, so this does
// nothing.
void OutputFile::discard() {
    if (named_) {
        const CleanupSignalsBlocked blocked;
        closeReplacement(fd_, temporaryName_.c_str(), path_.c_str(), false);
        keepOnSignals();
        named_ = false;
    } else if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
}

// The early returns rely on the OutputFile's destructor to remove the unfinished file.
Status writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode,
                       std::optional<FileIdentity> keep) {
    OutputFile output(path, mode);
    if (auto opened = output.open(keep); std::holds_alternative<PackError>(opened)) {
        return opened;
    }
    if (auto written = output.write(bytes); std::holds_alternative<PackError>(written)) {
        return written;
    }
    return output.commit();
}

}  // namespace selfdoc
