// Writes a whole buffer to a file descriptor, through short writes and EINTR. While a
// descriptor set non-blocking takes nothing, it waits as its caller's policy says: the plain
// form waits as long as it takes; the terminal's wait also gives up when the program is told
// to end, and the printer's after a patience.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

enum class WriteTo {
    File,    // anything write() takes
    Socket,  // a socket, written without SIGPIPE when its reader has gone
};

// What a wait for a descriptor came to.
enum class Readiness { Ready, TimedOut, Ended };

// Waits until `fd` has one of `events` (poll's flags), at most `milliseconds` (negative: no
// limit).
using WaitForDescriptor = Readiness (*)(int fd, short events, int milliseconds);

// Waits in poll alone, through signals.
Readiness waitInPoll(int fd, short events, int milliseconds);

enum class WriteOutcome {
    Written,   // every byte
    Failed,    // a write failed; errno tells why
    Refused,   // a write took nothing and named no error
    TimedOut,  // the wait for room ran out of patience
    Ended,     // the wait for room was ended
};

// Writes all of `bytes`, waiting for room with `wait`, at most `patience` milliseconds at a
// time (negative: no limit).
WriteOutcome writeAll(int fd, std::span<const std::uint8_t> bytes, WriteTo to,
                      WaitForDescriptor wait, int patience = -1);

// False at the first real error, with errno telling which.
inline bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    return writeAll(fd, bytes, WriteTo::File, waitInPoll) == WriteOutcome::Written;
}

inline bool writeAll(int fd, const char* data, std::size_t size) {
    return writeAll(fd, {reinterpret_cast<const std::uint8_t*>(data), size});
}

}  // namespace selfdoc
