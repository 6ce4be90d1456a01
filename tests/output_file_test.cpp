/*
 * Checks what OutputFile leaves in the target's folder when a pack is cut short, when SIGHUP was
 * ignored beforehand, and which permission bits a committed file gets. The signal tests fork: the
 * child opens the output and raises a signal at itself, while the parent judges the wait status
 * and then the folder. A child reports its own failures by a distinct _exit code, since a test
 * assertion made there would not reach the parent. Output goes to a fresh TempDir, and open comes
 * before write or commit.
 */
#include "pack/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace selfdoc::testing {
namespace {

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Tries the thing itself: O_TMPFILE makes a file without a name in `dir`, and the open fails where
// the file system cannot do that. Closing it drops the file, so the probe leaves no entry behind.
bool unnamedFilesWork(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

struct EndedCase {
    const char* name;
    TemporaryFile kind;
    int signal;
};

void PrintTo(const EndedCase& c, std::ostream* os) {
    *os << c.name;
}

class EndedWhileWriting : public ::testing::TestWithParam<EndedCase> {};

// A pack ended half-way leaves the folder as it was: the old target whole, no temporary file.
TEST_P(EndedWhileWriting, LeavesNothingBehind) {
    const auto& c = GetParam();
    TempDir dir;
    // SIGKILL cannot be handled, so no clean-up code runs in the child. The folder stays clean
    // just where the half-written file never had a name.
    if (c.signal == SIGKILL && !unnamedFilesWork(dir.path())) {
        GTEST_SKIP() << "this file system has no unnamed temporary files";
    }
    writeText(dir / "prog", "old program");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // An ignored signal stays ignored across fork, and raise would then return and end in
    // _exit(4). So the child first puts the signal back to its default; SIGKILL has no setting to
    // change, and SIGTERM is reset in its place.
    if (child == 0) {
        ::signal(c.signal == SIGKILL ? SIGTERM : c.signal, SIG_DFL);
        OutputFile output((dir / "prog").string(), 0777, c.kind);
        const std::vector<std::uint8_t> half(100000, 'x');
        if (!std::holds_alternative<std::monostate>(output.open()) ||
            !std::holds_alternative<std::monostate>(output.write(half))) {
            ::_exit(3);
        }
        ::raise(c.signal);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit instead of a signal means 3 when open or write failed, and 4 when the raise
    // returned.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"prog"});
    const auto kept = readBytes(dir / "prog");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old program");
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndedWhileWriting,
    ::testing::Values(EndedCase{"NamedSigint", TemporaryFile::Named, SIGINT},
                      EndedCase{"NamedSigterm", TemporaryFile::Named, SIGTERM},
                      EndedCase{"NamedSighup", TemporaryFile::Named, SIGHUP},
                      EndedCase{"UnnamedSigterm", TemporaryFile::Unnamed, SIGTERM},
                      EndedCase{"UnnamedSigkill", TemporaryFile::Unnamed, SIGKILL}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OutputFile, ASignalIgnoredBeforeStaysIgnored) {
    // Under nohup SIGHUP is ignored; writing an output must not make it end the packer.
    TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        OutputFile output((dir / "prog").string(), 0777, TemporaryFile::Named);
        if (!std::holds_alternative<std::monostate>(output.open())) {
            ::_exit(3);
        }
        ::raise(SIGHUP);
        // Reached when SIGHUP was still ignored with the output open. Had the signal ended the
        // child, WIFEXITED would be false in the parent.
        const bool committed = std::holds_alternative<std::monostate>(output.commit());
        ::_exit(committed ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"prog"});
}

class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(saved_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t saved_;
};

TEST(OutputFile, ModeIsTheOneAskedForLessTheUmask) {
    const struct {
        unsigned mode;
        mode_t umask;
        unsigned expected;
    } cases[] = {
        {0777, 077, 0700}, {0777, 027, 0750}, {0777, 002, 0775},
        {0666, 077, 0600}, {0666, 027, 0640}, {0666, 002, 0664},
    };
    for (const auto kind : {TemporaryFile::Unnamed, TemporaryFile::Named}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << std::oct << c.mode << " umask " << c.umask
                                              << (kind == TemporaryFile::Named ? " named" : ""));
            TempDir dir;
            {
                // The mask covers both open and commit. `output` is declared after the guard and
                // so is destroyed before the mask is put back.
                const UmaskGuard guard(c.umask);
                OutputFile output((dir / "out").string(), c.mode, kind);
                ASSERT_TRUE(std::holds_alternative<std::monostate>(output.open()));
                ASSERT_TRUE(std::holds_alternative<std::monostate>(output.commit()));
            }
            struct stat status {};
            ASSERT_EQ(::stat((dir / "out").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, c.expected);
        }
    }
}

}  // namespace
}  // namespace selfdoc::testing
