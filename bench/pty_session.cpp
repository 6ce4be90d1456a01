/*
 * Runs a program on a new pseudo-terminal and measures it from outside. The session holds the
 * master end, which carries both the keys sent and the output read, and the child's pid, which the
 * /proc readings and the shutdown rely on. Those readings need a live process, so take them before
 * finish(), which reaps the child and sets pid_ to -1.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace selfdoc::bench {

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid_ == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> environment;
        for (const std::string& e : env) {
            environment.push_back(const_cast<char*>(e.c_str()));
        }
        environment.push_back(nullptr);
        // execve searches no PATH, so argv[0] must be the program's path; it returns only on
        // failure.
        execve(args[0], args.data(), environment.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would
        // run and flush a second time.
        _exit(127);
    }
}

PtySession::~PtySession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

Answer PtySession::readUntilQuiet(std::chrono::milliseconds quiet,
                                  std::chrono::milliseconds limit) {
    Answer answer{{}, Clock::now()};
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd fd{master_, POLLIN, 0};
        // The quiet time starts afresh with each read, while the limit is tested only between
        // polls: with quiet 10 and limit 20, a poll begun at 19 ms can last until 29 ms.
        const int ready = poll(&fd, 1, static_cast<int>(quiet.count()));
        if (ready <= 0) {
            break;
        }
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        // On Linux, reading the master fails once the program's side is closed, so its exit ends
        // the loop too.
        if (n <= 0) {
            break;
        }
        answer.bytes.append(buffer, static_cast<std::size_t>(n));
        answer.lastByte = Clock::now();
    }
    return answer;
}

void PtySession::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            throw std::runtime_error("write to the pseudo-terminal failed");
        }
        // A write may take only part of the bytes; the next one continues from there.
        done += static_cast<std::size_t>(n);
    }
}

long PtySession::peakResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

long PtySession::privateKb() const {
    std::ifstream rollup("/proc/" + std::to_string(pid_) + "/smaps_rollup");
    long total = 0;
    bool found = false;
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            // Both labels are 14 characters long, so one offset serves both: 120 and 880 add up to
            // 1000.
            total += std::atol(line.c_str() + 14);
            found = true;
        }
    }
    // Tells a real total of zero from a file that gave no figures.
    return found ? total : -1;
}

long long PtySession::cpuNanoseconds() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long running = -1;
    // If the file can't be opened, the extraction leaves the -1 in place.
    schedstat >> running;
    return running;
}

rusage PtySession::finish() {
    rusage usage{};
    int status = 0;
    // Drain what the program writes on its way out so it never blocks on a full pty.
    for (int tries = 0; tries < 100; ++tries) {
        if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            // Keeps the destructor from signalling a pid the system may have reused.
            pid_ = -1;
            return usage;
        }
        readUntilQuiet(std::chrono::milliseconds(10), std::chrono::milliseconds(20));
    }
    // Still running after all the tries: it is killed, so the blocking wait can end.
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    return usage;
}

}  // namespace selfdoc::bench
