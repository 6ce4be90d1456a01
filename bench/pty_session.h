// A program running in a pseudo-terminal of a given size, for measuring what it writes.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace selfdoc::bench {

using Clock = std::chrono::steady_clock;

struct Answer {
    std::string bytes;
    Clock::time_point lastByte;  // when the last byte arrived (the send time if none did)
};

class PtySession {
  public:
    PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
               int columns);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    Clock::time_point started() const { return started_; }
    // Reads until nothing has arrived for `quiet`, or until `limit` has passed.
    Answer readUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    void send(const std::string& bytes);
    // The most memory the running program has had resident, in KB (its VmHWM): unlike the
    // rusage of a forked child it leaves out what the child held before it ran the program.
    long peakResidentKb() const;
    // The memory the running program holds for itself alone, in KB (Private_Clean +
    // Private_Dirty of its smaps_rollup): shared libraries' pages that other programs share
    // are left out, which VmHWM counts.
    long privateKb() const;
    // The CPU time the running program has used, in nanoseconds (its schedstat), exact where
    // rusage counts in clock ticks.
    long long cpuNanoseconds() const;
    // Waits for the program to end and answers its resource use.
    rusage finish();

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
};

}  // namespace selfdoc::bench
