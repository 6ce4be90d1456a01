// A terminal that stops reading: the viewer's output blocks, and an end signal must still end
// it. tmux always reads, so the terminal here is a pseudo-terminal whose reading end the test
// holds and leaves unread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/end_to_end.h"
#include "support/tmux_driver.h"

namespace selfdoc {
namespace {

// Reads what the viewer wrote until `text` has come, or the limit passes.
bool readUntil(int master, const std::string& text) {
    std::string seen;
    const auto limit = std::chrono::steady_clock::now() + testing::kWaitLimit;
    while (std::chrono::steady_clock::now() < limit) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int pendingOutput(int master) {
    int pending = 0;
    ::ioctl(master, FIONREAD, &pending);
    return pending;
}

TEST(BlockedOutput, EndSignalEndsTheViewerWhileItsOutputIsBlocked) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, testing::numberedLines(300));
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TERM", "xterm", 1);
        ::execl(document.program.c_str(), document.program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(readUntil(master, "Row=0001"));
    // Pages down and up, each a repaint of the window, until the viewer takes no more keys:
    // the terminal's buffers are full, the viewer waits to write and reads nothing.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::string pages = "\x1B[6~\x1B[6~\x1B[6~\x1B[5~\x1B[5~\x1B[5~";
    auto refusedSince = std::chrono::steady_clock::now();
    bool refusing = false;
    const auto limit = std::chrono::steady_clock::now() + testing::kWaitLimit;
    while (std::chrono::steady_clock::now() < limit) {
        const auto now = std::chrono::steady_clock::now();
        if (::write(master, pages.data(), pages.size()) > 0) {
            refusing = false;
            continue;
        }
        if (!refusing) {
            refusing = true;
            refusedSince = now;
        } else if (now - refusedSince > std::chrono::milliseconds(300)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(refusing) << "the viewer kept reading keys";
    ASSERT_GT(pendingOutput(master), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the viewer ended before the signal";
    ::kill(pid, SIGTERM);
    const bool ended = testing::pollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                          testing::kWaitLimit);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(master);
    EXPECT_TRUE(ended) << "SIGTERM did not end a viewer whose output is blocked";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace selfdoc
