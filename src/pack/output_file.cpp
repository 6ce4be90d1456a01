#include "pack/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/write_all.h"

namespace selfdoc {
namespace {

PackError systemError() {
    return PackError{0, 0, std::string("cannot write: ") + std::strerror(errno)};
}

}  // namespace

Status writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                       unsigned mode) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        return PackError{0, 0, "cannot write: the folder " + folder.string() + " does not exist"};
    }
    if (std::filesystem::is_directory(target, ignored)) {
        return PackError{0, 0, "cannot write: it is a directory"};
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
    const PackError failure = written ? PackError{} : systemError();
    written = (::close(fd) == 0) && written;
    if (written && std::rename(name.data(), path.c_str()) == 0) {
        return std::monostate{};
    }
    const PackError reason = failure.message.empty() ? systemError() : failure;
    ::unlink(name.data());
    return reason;
}

}  // namespace selfdoc
