// Writes a whole buffer to a file descriptor: through short writes, EINTR and, on a
// descriptor set non-blocking, EAGAIN (it waits until the descriptor takes more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

enum class WriteTo {
    file,    // anything write() takes
    socket,  // a socket, written without SIGPIPE when its reader has gone
};

// False at the first real error, with errno telling which.
bool writeAll(int fd, std::span<const std::uint8_t> bytes, WriteTo to = WriteTo::file);

inline bool writeAll(int fd, const char* data, std::size_t size, WriteTo to = WriteTo::file) {
    return writeAll(fd, {reinterpret_cast<const std::uint8_t*>(data), size}, to);
}

}  // namespace selfdoc
