#include "terminal/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "pc/device_name.h"
#include "support/stored_title.h"
#include "support/temp_dir.h"
#include "terminal/printer_text.h"

namespace selfdoc::testing {
namespace {

const std::uint8_t* name(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.c_str());
}

// The first failure of the write and the close.
FileError writeAndClose(PosixFiles& files, FileServices::Handle handle,
                        const std::vector<std::uint8_t>& bytes) {
    const FileError written =
        files.write(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    const FileError closed = files.close(handle);
    return written != FileError::None ? written : closed;
}

// The names in `dir`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every child the files started has been reaped.
void expectNoChildren() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// ---- device names ----

struct DeviceCase {
    const char* name;
    DeviceName::Kind kind;
    const char* destination;  // for printers; nullptr is the default destination
};

TEST(DeviceName, MatchedInAnyCaseWithAnOptionalColon) {
    using K = DeviceName::Kind;
    const DeviceCase cases[] = {
        {"LPT1", K::Printer, nullptr},  {"lpt1", K::Printer, nullptr},
        {"LpT1:", K::Printer, nullptr}, {"PRN", K::Printer, nullptr},
        {"prn:", K::Printer, nullptr},  {"LPT2", K::Printer, "LPT2"},
        {"lpt2:", K::Printer, "LPT2"},  {"Lpt3", K::Printer, "LPT3"},
        {"LPT3:", K::Printer, "LPT3"},  {"NUL", K::Null, nullptr},
        {"nul:", K::Null, nullptr},     {"LPT4", K::File, nullptr},
        {"LPT", K::File, nullptr},      {"LPT1::", K::File, nullptr},
        {"LPT1.TXT", K::File, nullptr}, {" LPT1", K::File, nullptr},
        {"LPT1 ", K::File, nullptr},    {"dir/LPT1", K::File, nullptr},
        {"PRN1", K::File, nullptr},     {":", K::File, nullptr},
        {"", K::File, nullptr},         {"NULL", K::File, nullptr},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceName device = deviceFor(name(c.name));
        EXPECT_EQ(device.kind, c.kind);
        EXPECT_STREQ(device.destination, c.destination);
    }
}

// ---- what a printer is sent ----

TEST(PrinterText, GlyphsInUtf8WithLineEndsAndMarkupAsStored) {
    const struct {
        std::string stored;
        std::string sent;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"~1F~~x~#1", "~1F~~x~#1"},
        {"\x01\x0C\x1A", "☺♀→"},  // control bytes go as their glyphs, not as controls
        {"\x7F", "⌂"},
        {std::string("\0", 1), std::string("\0", 1)},
        {"\xFF", "\xC2\xA0"},
        {"R\x82sum\x82", "Résumé"},
        {"\xC9\xCD\xBB\xDB\xB0", "╔═╗█░"},
        {"\xE0\xE1\xFB", "αß√"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        std::vector<std::uint8_t> out(kMaxPrinterBytesPerByte * c.stored.size());
        const std::vector<std::uint8_t> in = bytesOf(c.stored);
        out.resize(encodeForPrinter(in, out.data()));
        EXPECT_EQ(out, bytesOf(c.sent));
    }
}

// ---- files ----

class PosixFilesOnDisk : public ::testing::Test {
  protected:
    TempDir dir;
    WorkingDirectory cwd{dir.path()};
    std::vector<std::uint8_t> title = storedTitle("Title");
    PosixFiles files{title.data()};
};

TEST_F(PosixFilesOnDisk, CreateCutsAnExistingFileAndWritesByteForByte) {
    writeText(dir / "doc.txt", std::string(300, 'x'));
    const std::vector<std::uint8_t> text = bytesOf(std::string("~1F\xDB\r\n\0\xFF~#\x05\r\n", 12));
    const auto handle = files.createFile(name("doc.txt"));
    ASSERT_TRUE(handle);
    writeAndClose(files, *handle, text);
    EXPECT_EQ(readBytes(dir / "doc.txt"), text);
}

TEST_F(PosixFilesOnDisk, OpenWritesOverTheStartAndKeepsTheRest) {
    writeText(dir / "doc.txt", "0123456789");
    const auto handle = files.openFile(name("doc.txt"));
    ASSERT_TRUE(handle);
    writeAndClose(files, *handle, bytesOf("ab\r\n"));
    EXPECT_EQ(readBytes(dir / "doc.txt"), bytesOf("ab\r\n456789"));
}

TEST_F(PosixFilesOnDisk, OpenDoesNotCreate) {
    EXPECT_FALSE(files.openFile(name("absent.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(PosixFilesOnDisk, EmptyNameCanBeNeitherCreatedNorOpened) {
    EXPECT_FALSE(files.createFile(name("")));
    EXPECT_FALSE(files.openFile(name("")));
}

TEST_F(PosixFilesOnDisk, NameIsAPathFromTheWorkingDirectory) {
    std::filesystem::create_directory(dir / "sub");
    const auto handle = files.createFile(name("sub/../sub/out.txt"));
    ASSERT_TRUE(handle);
    writeAndClose(files, *handle, bytesOf("x"));
    EXPECT_EQ(readBytes(dir / "sub" / "out.txt"), bytesOf("x"));
    EXPECT_FALSE(files.createFile(name("missing/out.txt")));
}

TEST_F(PosixFilesOnDisk, NewFileModeIs0666LessTheUmask) {
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {027, 0640}};
    const mode_t saved = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        ::umask(c.umask);
        const std::string file = "mode" + std::to_string(c.umask);
        const auto handle = files.createFile(name(file));
        ASSERT_TRUE(handle);
        files.close(*handle);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
    ::umask(saved);
}

TEST_F(PosixFilesOnDisk, FailuresSayWhy) {
    std::filesystem::create_directory(dir / "folder");
    writeText(dir / "file", "x");
    const struct {
        const char* name;
        FileError create;
        FileError open;
    } cases[] = {
        {"", FileError::NotFound, FileError::NotFound},
        {"missing/out.txt", FileError::NotFound, FileError::NotFound},
        {"file/out.txt", FileError::NotFound, FileError::NotFound},
        {"folder", FileError::IsDirectory, FileError::IsDirectory},
        {"folder/", FileError::IsDirectory, FileError::IsDirectory},
        {"absent", FileError::None, FileError::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileServices::Opened created = files.createFile(name(c.name));
        EXPECT_EQ(created.error, c.create);
        if (created) {
            files.close(*created);
            std::filesystem::remove(dir / c.name);
        }
        EXPECT_EQ(files.openFile(name(c.name)).error, c.open);
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"file", "folder"}));
}

// A FIFO that nothing reads would block open() for as long as no reader comes.
TEST_F(PosixFilesOnDisk, FifoWithoutAReaderFailsAtOnce) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    EXPECT_EQ(files.createFile(name("fifo")).error, FileError::NoReader);
    EXPECT_EQ(files.openFile(name("fifo")).error, FileError::NoReader);
    struct stat st {};
    ASSERT_EQ(::lstat("fifo", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is not replaced";
}

TEST_F(PosixFilesOnDisk, DeviceIsWrittenInPlaceAndItsErrorReported) {
    const auto handle = files.createFile(name("/dev/full"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(writeAndClose(files, *handle, bytesOf("text")), FileError::NoSpace);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Writing over a file must not destroy it when the new text does not fit: the text goes to a
// new file first, which replaces the old one only when it is all there. A name that is a link
// (or a chain of them, relative to each link's folder) replaces the file it leads to the same
// way and stays a link.
TEST_F(PosixFilesOnDisk, FailedWriteLeavesTheOldFileWhole) {
    const std::string old(15373, 'o');
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("doc.txt", dir / "link.txt");
    std::filesystem::create_symlink("../link.txt", dir / "sub" / "chain");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    for (const char* printed : {"doc.txt", "link.txt", "sub/chain"}) {
        SCOPED_TRACE(printed);
        writeText(dir / "doc.txt", old);
        rlimit small = saved;
        small.rlim_cur = 8192;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto handle = files.createFile(name(printed));
        const FileError error =
            handle ? writeAndClose(files, *handle, std::vector<std::uint8_t>(20000, 'n'))
                   : handle.error;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(error, FileError::TooLarge);
        EXPECT_EQ(readBytes(dir / "doc.txt"), bytesOf(old));
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"doc.txt", "link.txt", "sub"}))
            << "no temporary left";
        EXPECT_EQ(namesIn(dir / "sub"), std::vector<std::string>{"chain"});
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);
}

TEST_F(PosixFilesOnDisk, ReplacedFileKeepsItsPermissionsAndNothingElseIsLeft) {
    writeText(dir / "doc.txt", "old");
    ASSERT_EQ(::chmod("doc.txt", 0640), 0);
    const auto handle = files.createFile(name("doc.txt"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(writeAndClose(files, *handle, bytesOf("new")), FileError::None);
    EXPECT_EQ(readBytes(dir / "doc.txt"), bytesOf("new"));
    struct stat st {};
    ASSERT_EQ(::stat("doc.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"doc.txt"});
}

// The temporary's name does not grow with the target's: the longest name a folder takes
// (255 bytes) can still be replaced.
TEST_F(PosixFilesOnDisk, LongestNameCanBeReplaced) {
    const std::string longest(255, 'n');
    writeText(dir / longest, "old");
    const auto handle = files.createFile(name(longest));
    ASSERT_TRUE(handle) << fileErrorText(handle.error);
    EXPECT_EQ(writeAndClose(files, *handle, bytesOf("new")), FileError::None);
    EXPECT_EQ(readBytes(dir / longest), bytesOf("new"));
}

TEST_F(PosixFilesOnDisk, LinkIsWrittenThroughAndKept) {
    writeText(dir / "real.txt", "old text");
    ASSERT_EQ(::chmod("real.txt", 0604), 0);
    std::filesystem::create_symlink("real.txt", dir / "link.txt");
    std::filesystem::create_symlink("absent.txt", dir / "dangling");
    for (const char* printed : {"link.txt", "dangling"}) {
        SCOPED_TRACE(printed);
        const auto handle = files.createFile(name(printed));
        ASSERT_TRUE(handle);
        EXPECT_EQ(writeAndClose(files, *handle, bytesOf("new")), FileError::None);
        EXPECT_TRUE(std::filesystem::is_symlink(dir / printed));
        EXPECT_EQ(readBytes(dir / printed), bytesOf("new"));
    }
    struct stat st {};
    ASSERT_EQ(::stat("real.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"absent.txt", "dangling", "link.txt", "real.txt"}));
}

// A link that leads to itself is refused with the system's reason, and nothing is made.
TEST_F(PosixFilesOnDisk, LinkLoopIsRefused) {
    std::filesystem::create_symlink("b", dir / "a");
    std::filesystem::create_symlink("a", dir / "b");
    EXPECT_EQ(files.createFile(name("a")).error, FileError::LinkLoop);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "b"}));
}

// As root the replacement keeps the old file's owner and group, not root's.
TEST_F(PosixFilesOnDisk, ReplacedFileKeepsItsOwnerWhenRunAsRoot) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file away";
    }
    writeText(dir / "doc.txt", "old");
    ASSERT_EQ(::chown("doc.txt", 4321, 4322), 0);
    const auto handle = files.createFile(name("doc.txt"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(writeAndClose(files, *handle, bytesOf("new")), FileError::None);
    struct stat st {};
    ASSERT_EQ(::stat("doc.txt", &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A FIFO whose reader keeps a small pipe and never reads: the write is given up after the
// patience instead of waiting for as long as the reader lives.
TEST_F(PosixFilesOnDisk, FifoThatTakesNothingIsGivenUp) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    PosixFiles patient(title.data(), {}, 200);
    const auto handle = patient.createFile(name("fifo"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(writeAndClose(patient, *handle, std::vector<std::uint8_t>(20000, 'x')),
              FileError::NotTaken);
    ::close(reader);
}

TEST_F(PosixFilesOnDisk, EveryCloseIsAnnounced) {
    int closes = 0;
    PosixFiles announcing(title.data(), {[](void* c) { ++*static_cast<int*>(c); }, &closes});
    for (const char* target : {"out.txt", "NUL"}) {
        const auto handle = announcing.createFile(name(target));
        ASSERT_TRUE(handle);
        writeAndClose(announcing, *handle, bytesOf("x"));
    }
    EXPECT_EQ(closes, 2);
}

std::atomic<int> signalsCaught{0};
void countSignal(int) {
    signalsCaught.fetch_add(1);
}

// A write that the reader cannot take at once returns short when a signal arrives (the
// handler is installed without SA_RESTART); every byte must still arrive, in order.
TEST_F(PosixFilesOnDisk, WriteDeliversEveryByteThroughShortWritesAndEintr) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 0);
    const auto handle = files.openFile(name("fifo"));
    ASSERT_TRUE(handle);

    struct sigaction action {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    std::vector<std::uint8_t> data(5 * static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        files.write(*handle, data.data(), static_cast<std::uint16_t>(data.size()));
        done = true;
    });

    // Once the pipe is full, the writer has delivered part and waits for the rest: the
    // first signal cuts that write short, the second most likely finds the next one waiting
    // with nothing written.
    auto waitFor = [](auto condition) {
        while (!condition()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto pipeFull = [&] {
        int queued = 0;
        return ::ioctl(reader, FIONREAD, &queued) == 0 && queued == capacity;
    };
    for (int n = 1; n <= 2; ++n) {
        waitFor(pipeFull);
        ::pthread_kill(writer.native_handle(), SIGUSR1);
        waitFor([&] { return signalsCaught.load() >= n || done.load(); });
    }

    std::vector<std::uint8_t> received;
    std::uint8_t buffer[4096];
    while (received.size() < data.size()) {
        pollfd ready{reader, POLLIN, 0};
        if (::poll(&ready, 1, 50) == 0) {
            if (done) {
                break;  // the writer gave up early: nothing more will come
            }
            continue;
        }
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) {
            received.insert(received.end(), buffer, buffer + n);
        }
    }
    writer.join();
    files.close(*handle);
    ::close(reader);
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(signalsCaught.load(), 2);
    EXPECT_EQ(received, data);
}

// ---- devices, with a stand-in lp on PATH that records what it is given ----

class PosixFilesWithFakeLp : public PosixFilesOnDisk {
  protected:
    void installLp(const std::string& body) {
        const std::filesystem::path lp = bin / "lp";
        writeText(lp, "#!/bin/sh\n" + body);
        std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    }
    // The recording lp: its arguments one a line, its standard input, some output of its own
    // that must not reach the viewer's terminal, and whether it leads a session of its own.
    void installRecordingLp() {
        installLp("printf '%s\\n' \"$@\" > " + (bin / "args").string() + "\ncat > " +
                  (bin / "stdin").string() +
                  "\necho 'request id is Q-1 (0 file(s))'\necho 'lp: noise' >&2\n"
                  "read -r _ _ _ _ _ sid _ < /proc/$$/stat\n"
                  "[ \"$sid\" = $$ ] && echo own > " +
                  (bin / "session").string() + "\n");
    }
    std::optional<std::string> lpArgs() {
        if (!std::filesystem::exists(bin / "args")) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> bytes = readBytes(bin / "args");
        std::filesystem::remove(bin / "args");
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir bin;
    ScopedEnv path{"PATH", bin.path().string() + ":" + std::getenv("PATH")};
};

TEST_F(PosixFilesWithFakeLp, DeviceNamesReachLpNulOrAFile) {
    installRecordingLp();
    const struct {
        const char* name;
        const char* lpArgs;  // nullptr: lp is not run
        bool file;           // a file of that name is written
    } cases[] = {
        {"LPT1", "-t\nTitle\n", false},
        {"prn:", "-t\nTitle\n", false},
        {"lpt2:", "-t\nTitle\n-d\nLPT2\n", false},
        {"Lpt3", "-t\nTitle\n-d\nLPT3\n", false},
        {"nul", nullptr, false},
        {"NUL:", nullptr, false},
        {"LPT1.TXT", nullptr, true},
        {"lpt4", nullptr, true},
    };
    const std::vector<std::uint8_t> text = bytesOf("A\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto handle = files.createFile(name(c.name));
        ASSERT_TRUE(handle);
        writeAndClose(files, *handle, text);
        const std::optional<std::string> args = lpArgs();
        EXPECT_EQ(args.has_value(), c.lpArgs != nullptr);
        if (args && c.lpArgs) {
            EXPECT_EQ(*args, c.lpArgs);
            EXPECT_EQ(readBytes(bin / "stdin"), text);
        }
        EXPECT_EQ(std::filesystem::exists(dir / c.name), c.file);
        std::filesystem::remove(dir / c.name);
        expectNoChildren();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(PosixFilesWithFakeLp, PrinterIsSentTheGlyphsInUtf8AndTheTitleAsOneArgument) {
    installRecordingLp();
    const std::vector<std::uint8_t> jobTitle = storedTitle("  Caf\x82 $(date) ; *  ");
    PosixFiles printing(jobTitle.data());
    const auto handle = printing.openFile(name("LPT1"));
    ASSERT_TRUE(handle);
    writeAndClose(printing, *handle, bytesOf("~1F\xC9\xCD\xBB ~~\r\n\x01\x0C\r\n"));
    EXPECT_EQ(lpArgs(), "-t\nCafé $(date) ; *\n");
    EXPECT_EQ(readBytes(bin / "stdin"), bytesOf("~1F╔═╗ ~~\r\n☺♀\r\n"));
}

TEST_F(PosixFilesWithFakeLp, LpIsKeptAwayFromTheTerminal) {
    installRecordingLp();
    // The test's own standard output and error stand in for the terminal.
    const std::filesystem::path captured = dir / "terminal";
    const int sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(sink, STDOUT_FILENO);
    ::dup2(sink, STDERR_FILENO);
    const auto handle = files.createFile(name("LPT1"));
    if (handle) {
        writeAndClose(files, *handle, bytesOf("A\r\n"));
    }
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    ::close(sink);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(lpArgs().has_value());
    EXPECT_EQ(std::filesystem::file_size(captured), 0u);
    EXPECT_TRUE(std::filesystem::exists(bin / "session")) << "lp shares the viewer's session";
}

TEST_F(PosixFilesWithFakeLp, MissingLpFailsCreateAndOpen) {
    // PATH holds the fake's folder only, and no lp is installed in it.
    ScopedEnv onlyBin("PATH", bin.path().string());
    for (const char* device : {"LPT1", "prn", "lpt2:", "LPT3"}) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(files.createFile(name(device)));
        EXPECT_EQ(files.openFile(name(device)).error, FileError::PrinterMissing);
    }
    expectNoChildren();
}

// An lp that hangs, before or after reading, is given up after the patience and killed.
TEST_F(PosixFilesWithFakeLp, HangingLpIsGivenUp) {
    const struct {
        const char* name;
        const char* lp;
        std::size_t bytes;
    } cases[] = {
        {"after reading", "cat > /dev/null\nexec sleep 60\n", 100},
        {"without reading", "exec sleep 60\n", 65535},  // more than the socket holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installLp(c.lp);
        PosixFiles impatient(title.data(), {}, 200);
        const auto started = std::chrono::steady_clock::now();
        const auto handle = impatient.createFile(name("LPT1"));
        ASSERT_TRUE(handle);
        EXPECT_EQ(writeAndClose(impatient, *handle, std::vector<std::uint8_t>(c.bytes, 0xDB)),
                  FileError::TimedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        expectNoChildren();
    }
}

// An lp that ends without reading, as lp does when the spooler refuses the job: the write
// stops without raising SIGPIPE (which would end this test process), and close reaps it.
TEST_F(PosixFilesWithFakeLp, RefusedJobEndsTheWriteQuietly) {
    installLp("exit 1\n");
    const std::vector<std::uint8_t> text(65535, 0xDB);  // three bytes each in UTF-8
    const auto handle = files.createFile(name("LPT2"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(writeAndClose(files, *handle, text), FileError::JobRefused);
    expectNoChildren();
}

}  // namespace
}  // namespace selfdoc::testing
