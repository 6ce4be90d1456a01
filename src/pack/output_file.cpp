#include "pack/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace selfdoc {
namespace {

std::string systemError() {
    return std::string("cannot write: ") + std::strerror(errno);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::optional<std::string> writeOutputFile(const std::string& path,
                                           std::span<const std::uint8_t> bytes, unsigned mode) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        return "cannot write: the folder " + folder.string() + " does not exist";
    }
    if (std::filesystem::is_directory(target, ignored)) {
        return "cannot write: it is a directory";
    }
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return systemError();
    }
    bool written =
        ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string failure = written ? std::string() : systemError();
    written = (::close(fd) == 0) && written;
    if (written && std::rename(name.data(), path.c_str()) == 0) {
        return std::nullopt;
    }
    const std::string reason = failure.empty() ? systemError() : failure;
    ::unlink(name.data());
    return reason;
}

}  // namespace selfdoc
