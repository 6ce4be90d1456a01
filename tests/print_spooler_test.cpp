// Printing through a real print spooler: a private cupsd of the test's own, in a temporary
// folder, listening on a socket there, with a default destination and one named LPT2 that
// write each job's bytes to a file. Skipped, with the reason, where cupsd cannot be started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pc/scripted_console.h"
#include "support/stored_title.h"
#include "support/temp_dir.h"
#include "support/viewer_fixture.h"
#include "terminal/posix_files.h"
#include "viewer/print_document.h"

// POSIX leaves this declaration to the program. Both spawns below pass it on, so the children see
// whatever ScopedEnv has set by then.
extern char** environ;

namespace selfdoc::testing {
namespace {

struct Outcome {
    // A default Outcome therefore reads as a failure, which is what the early returns of
    // runProgram rely on.
    int status = -1;  // exit status, or -1 when the program could not be run
    std::string output;
};

// Runs `argv` (found on PATH) with its output and errors captured.
Outcome runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // posix_spawnp wants char* but does not write to the strings. They belong to `argv`, which
        // outlives the call.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    int out[2];
    // With O_CLOEXEC the child's own copies of both pipe ends vanish at exec; only the duplicates
    // made as its output and errors stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so start() can quote lpadmin's complaint, and an error from
    // lpstat makes its output non-empty.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Outcome outcome;
    char buffer[512];
    ssize_t n;
    // Read to the end before waiting: a child that filled the pipe would otherwise block for ever.
    // The end comes only when no write end is open, which is why the parent has just closed its
    // own. An interrupted read gives n < 0 and is tried again.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            outcome.output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    // There is no child to wait for here, and waitpid with a pid of -1 would take any child, cupsd
    // among them.
    if (spawned != 0) {
        return outcome;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status and also answers -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void shortWait() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A PPD whose filters pass every job through unchanged.
constexpr const char* kPassThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "selfdoc"
*Product: "(pass-through)"
*ModelName: "pass-through"
*ShortNickName: "pass-through"
*NickName: "pass-through"
*PSVersion: "(3010.000) 0"
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
)ppd";

// Owns one cupsd and its folder. CUPS_SERVER must name socket() before start() is called, because
// the lpstat and lpadmin runs in there find the server through it. The members outlive the
// destructor's body, so the folder object goes only after cupsd has been waited for.
class PrivateSpooler {
  public:
    // Starts cupsd and sets up the two destinations; answers why that failed, or "".
    std::string start() {
        const std::filesystem::path& d = dir_.path();
        // The log folder must be there before the spawn: opening cupsd.out creates the file but
        // not its folder.
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
            std::filesystem::create_directory(d / sub);
        }
        // FileDevice Yes is what lets cupsd accept the file: destinations added below.
        writeText(d / "cups-files.conf",
                  "ServerRoot " + d.string() + "\nRequestRoot " + (d / "spool").string() +
                      "\nCacheDir " + (d / "cache").string() + "\nStateDir " +
                      (d / "state").string() + "\nTempDir " + (d / "tmp").string() +
                      "\nAccessLog " + (d / "log/access_log").string() + "\nErrorLog " +
                      (d / "log/error_log").string() + "\nPageLog " +
                      (d / "log/page_log").string() + "\nPrintcap " + (d / "printcap").string() +
                      "\nFileDevice Yes\nSystemGroup root\n");
        // No authentication and Allow all let lpadmin change the queues without asking for a
        // password.
        writeText(d / "cupsd.conf", "Listen " + socket().string() +
                                        "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  <Limit All>\n"
                                        "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                        "</Policy>\n");
        writeText(d / "pass.ppd", kPassThroughPpd);

        const std::string conf = (d / "cupsd.conf").string();
        const std::string files = (d / "cups-files.conf").string();
        // With -f cupsd stays in the foreground, so pid_ is the server itself and the destructor's
        // signal and wait reach it.
        char* argv[] = {const_cast<char*>("cupsd"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()),
                        const_cast<char*>("-s"),
                        const_cast<char*>(files.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (d / "log/cupsd.out").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The actions run in the order added: standard output must already be the log when errors
        // are joined to it.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const int spawned = posix_spawnp(&pid_, "cupsd", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling
            // some other process.
            pid_ = -1;
            return "cupsd could not be run (is the cups package installed and on PATH?)";
        }
        bool running = false;
        // The socket answers only some time after the spawn. The pauses allow 200 x 50 ms, 10
        // seconds, besides the time lpstat itself takes.
        for (int tries = 0; tries < 200 && !running; ++tries) {
            running = runProgram({"lpstat", "-r"}).output == "scheduler is running\n";
            if (!running) {
                shortWait();
            }
        }
        if (!running) {
            const std::vector<std::uint8_t> errors = readBytes(d / "log/cupsd.out");
            return "cupsd did not start: " + std::string(errors.begin(), errors.end());
        }
        for (const auto& [queue, file] :
             {std::pair{"Default", "default.out"}, std::pair{"LPT2", "lpt2.out"}}) {
            const Outcome added =
                runProgram({"lpadmin", "-p", queue, "-E", "-v", "file://" + (d / file).string(),
                            "-P", (d / "pass.ppd").string()});
            if (added.status != 0) {
                return std::string("lpadmin could not add ") + queue + ": " + added.output;
            }
        }
        // Set last, since a default has to be an existing queue.
        if (runProgram({"lpadmin", "-d", "Default"}).status != 0) {
            return "lpadmin could not set the default destination";
        }
        return "";
    }

    // The guard matters: kill with -1 would signal every process the user may signal. Waiting
    // afterwards leaves no zombie and no cupsd still writing to the folder.
    ~PrivateSpooler() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // Known from the folder alone, so the test can use it before start() has run.
    std::filesystem::path socket() const { return dir_ / "cups.sock"; }
    std::filesystem::path output(const std::string& file) const { return dir_ / file; }

    // Waits until no job is pending; false if they are still there after a long while.
    bool waitForJobs() const {
        for (int tries = 0; tries < 1200; ++tries) {
            const Outcome pending = runProgram({"lpstat", "-o"});
            // The status is checked too, so that an lpstat that fails silently is not taken for an
            // empty queue. The pauses alone add up to 1200 x 50 ms, a minute.
            if (pending.status == 0 && pending.output.empty()) {
                return true;
            }
            shortWait();
        }
        return false;
    }

  private:
    TempDir dir_;
    pid_t pid_ = -1;
};

// Plays a user who types `name` and Enter at the print prompt.
void printVia(const std::vector<std::uint8_t>& text, const std::string& name) {
    std::vector<KeyEvent> script = typed(name);
    script.push_back(kEnter);
    ScriptedConsole console(script);
    // The files and the viewer get a raw pointer into this vector; declared before them, it is
    // destroyed after them.
    const std::vector<std::uint8_t> title = storedTitle("Spooler test");
    PosixFiles files(title.data());
    const std::vector<std::uint8_t> imageBytes = layoutImage(text);
    const DocumentImage image(imageBytes);
    Viewer viewer(image, title.data(), console, files);
    printDocument(viewer);
}

TEST(PrintSpooler, Lpt1AndLpt2ReceiveTheDocumentInUtf8) {
    // Only this spooler is asked, whatever the machine or the user has configured.
    PrivateSpooler spooler;
    const ScopedEnv server("CUPS_SERVER", spooler.socket().string());
    // lp prefers LPDEST and then PRINTER to the server's default, so either could lead the LPT1
    // job away from Default.
    const ScopedEnv noLpdest("LPDEST", std::nullopt);
    const ScopedEnv noPrinter("PRINTER", std::nullopt);
    // A user's own ~/.cups/lpoptions could also name another default; the temporary folder has
    // none.
    const ScopedEnv home("HOME", spooler.output("").string());
    const std::string problem = spooler.start();
    if (!problem.empty()) {
        GTEST_SKIP() << "no private print spooler: " << problem;
    }

    // Stored in code page 437: C9 CD BB is ╔═╗, 01 is ☺, B0 B1 B2 is ░▒▓ and 82 is é.
    const std::vector<std::uint8_t> text =
        storedText({"~1F\xC9\xCD\xBB Print test ~~", "~#1\x01 \xB0\xB1\xB2 caf\x82", ""});
    // Colour and marker codes and doubled tildes are printed as they stand. Each of the three
    // lines ends in CR LF, the empty last one too.
    const std::vector<std::uint8_t> expected =
        bytesOf("~1F╔═╗ Print test ~~\r\n~#1☺ ░▒▓ café\r\n\r\n");
    printVia(text, "LPT1");
    // Lower case and a trailing colon still mean LPT2.
    printVia(text, "lpt2:");
    // No destination LPT3: lp is refused, and nothing reaches the other two.
    printVia(storedText({"refused"}), "LPT3");
    // lp only hands a job over; cupsd writes the file later, so the files are read once the queue
    // is empty.
    ASSERT_TRUE(spooler.waitForJobs()) << "the print jobs did not finish";
    // An exact match also shows that the refused text reached neither file.
    EXPECT_EQ(readBytes(spooler.output("default.out")), expected);
    EXPECT_EQ(readBytes(spooler.output("lpt2.out")), expected);
}

}  // namespace
}  // namespace selfdoc::testing
