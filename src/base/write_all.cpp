/*
 * Pushes a span to a descriptor in a loop: each successful write trims the front of the span, and
 * a descriptor without room hands control to the caller's wait function. The wait's answer decides
 * between another try and an early outcome.
 */
#include "base/write_all.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace selfdoc {

Readiness waitInPoll(int fd, short events, int milliseconds) {
    pollfd wanted{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&wanted, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    // A poll error other than EINTR also answers Ready, which sends writeAll back to the write,
    // whose own result then decides.
    return ready == 0 ? Readiness::TimedOut : Readiness::Ready;
}

WriteOutcome writeAll(int fd, std::span<const std::uint8_t> bytes, WriteTo to,
                      WaitForDescriptor wait, int patience) {
    while (!bytes.empty()) {
        const ssize_t n = to == WriteTo::Socket
                              ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                              : ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            return WriteOutcome::Refused;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return WriteOutcome::Failed;
        }
        switch (wait(fd, POLLOUT, patience)) {
            case Readiness::Ready:
                // Leaves only the switch; the loop then retries the same remaining bytes.
                break;
            case Readiness::TimedOut:
                return WriteOutcome::TimedOut;
            case Readiness::Ended:
                return WriteOutcome::Ended;
        }
    }
    return WriteOutcome::Written;
}

}  // namespace selfdoc
