/*
 * Reads a file or an open descriptor into memory up to a fixed bound, and notes the identity of a
 * regular file. readDocumentFile opens the path and owns the descriptor while
 * readDocumentDescriptor reads from it; the latter closes nothing, so a caller's own descriptor
 * stays open.
 */
#include "pack/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace selfdoc {
namespace {

// Uses errno, so it must be called before anything else can change it.
PackError systemError(const char* doing) {
    return PackError{0, 0, std::string(doing) + ": " + std::strerror(errno)};
}

PackError tooLong(const std::string& figure) {
    return PackError{0, 0,
                     "text too long: the file holds " + figure + " bytes, far over the limit of " +
                         std::to_string(kMaxDocumentLength) + " bytes of text"};
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

Outcome<DocumentFile> readDocumentFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return systemError("cannot read");
    }
    return readDocumentDescriptor(file.get());
}

Outcome<DocumentFile> readDocumentDescriptor(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return systemError("cannot read");
    }
    if (S_ISDIR(status.st_mode)) {
        return PackError{0, 0, "cannot read: it is a directory, not a document"};
    }
    // Only a regular file's size is believed here, as st_size does not tell how much a pipe or
    // terminal will give. The check after the loop catches those, and a file that grew since
    // fstat.
    if (S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kMaxDocumentFileSize) {
        return tooLong(std::to_string(status.st_size));
    }
    // One byte more than the bound tells a file that is too long from one that just fits.
    std::vector<std::uint8_t> bytes(kMaxDocumentFileSize + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A signal arrived before any data was read, which is no failure, so the read is repeated.
        // A read may also give fewer bytes than asked, so only 0 counts as the end.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return systemError("cannot read");
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kMaxDocumentFileSize) {
        return tooLong("more than " + std::to_string(kMaxDocumentFileSize));
    }
    bytes.resize(filled);
    DocumentFile document{std::move(bytes), std::nullopt};
    if (S_ISREG(status.st_mode)) {
        document.identity = FileIdentity{status.st_dev, status.st_ino};
    }
    return document;
}

}  // namespace selfdoc
