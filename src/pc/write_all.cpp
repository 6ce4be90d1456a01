/*
 * Loops over write() or send() until every byte is taken, advancing by what each call accepted. An
 * empty buffer succeeds without a call.
 */
#include "pc/write_all.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace selfdoc {

bool writeAll(int fd, std::span<const std::uint8_t> bytes, WriteTo to) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint8_t* data = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        const ssize_t n =
            to == WriteTo::socket ? ::send(fd, data, left, MSG_NOSIGNAL) : ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits without a time limit. The result of poll is not needed: the next write reports
            // any error itself.
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace selfdoc
