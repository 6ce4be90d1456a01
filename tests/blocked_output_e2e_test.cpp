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
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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

struct BlockedCase {
    const char* name;
    bool controllingTerminal;  // else a session of its own: the terminal is standard input
    int signal;
};

void PrintTo(const BlockedCase& c, std::ostream* out) {
    *out << c.name;
}

const BlockedCase kBlockedCases[] = {
    {"Term", true, SIGTERM},
    {"Hup", true, SIGHUP},
    {"TermWithoutAControllingTerminal", false, SIGTERM},
    {"HupWithoutAControllingTerminal", false, SIGHUP},
    {"IntWithoutAControllingTerminal", false, SIGINT},
    {"QuitWithoutAControllingTerminal", false, SIGQUIT},
};

// The viewer on a new pseudo-terminal, of which `master` is the other end: its controlling
// terminal, or only its standard input and output in a session that has none.
pid_t startViewer(const testing::ShownDocument& document, bool controllingTerminal, int& master) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        if (controllingTerminal) {
            ::ioctl(slave, TIOCSCTTY, 0);
        }
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        // Not the terminal: qemu-user says on standard error that the program dumped core,
        // which into the full terminal would hold qemu itself.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(slave);
        ::close(master);
        ::setenv("TERM", "xterm", 1);
        std::vector<char*> argv;
        for (const std::string& part : document.command) {
            argv.push_back(const_cast<char*>(part.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    return pid;
}

class BlockedOutput : public ::testing::TestWithParam<BlockedCase> {};

// The viewer ends by the signal, at once, also when no controlling terminal lets it open the
// terminal afresh (a container, a session started with setsid).
TEST_P(BlockedOutput, EndSignalEndsTheViewerWhileItsOutputIsBlocked) {
    const BlockedCase& c = GetParam();
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, testing::numberedLines(300));
    int master = -1;
    const pid_t pid = startViewer(document, c.controllingTerminal, master);
    ASSERT_GE(pid, 0);
    ASSERT_TRUE(readUntil(master, "Row=0001"));
    // Pages down and up, each a repaint of the window, until the viewer takes no more keys:
    // the terminal's buffers are full, the viewer waits to write and reads nothing. Under
    // qemu-user the keys are taken now and then even so: after two seconds any refusal does.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::string pages = "\x1B[6~\x1B[6~\x1B[6~\x1B[5~\x1B[5~\x1B[5~";
    auto refusedSince = std::chrono::steady_clock::now();
    bool refusing = false;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + testing::kWaitLimit;
    while (std::chrono::steady_clock::now() < limit) {
        const auto now = std::chrono::steady_clock::now();
        if (::write(master, pages.data(), pages.size()) > 0) {
            refusing = false;
            continue;
        }
        if (!refusing) {
            refusing = true;
            refusedSince = now;
        }
        if (now - refusedSince > std::chrono::milliseconds(300) ||
            now - start > std::chrono::seconds(2)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(refusing) << "the viewer kept reading keys";
    ASSERT_GT(pendingOutput(master), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the viewer ended before the signal";
    ::kill(pid, c.signal);
    const bool ended = testing::pollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                          testing::kWaitLimit);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(master);
    EXPECT_TRUE(ended) << "the signal did not end a viewer whose output is blocked";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << "ended by the signal, not with status " << WEXITSTATUS(status);
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedOutput, ::testing::ValuesIn(kBlockedCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
