// Print in a real terminal: T, a file name typed into the prompt, Enter; the file then holds
// exactly the stored text, CR LF line ends and markup as written, and the screen went
// through what the headless viewer shows for the same keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/end_to_end.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;
using testing::TmuxSession;

const std::vector<std::string> kMarkedUp{
    "~1Fcoloured~07 and plain",
    "a ~~ tilde, a marker ~#1 here",
    "",
    "last line",
};
// The same as stored: nothing of the markup read, every line ended by CR LF.
const std::string kStored =
    "~1Fcoloured~07 and plain\r\na ~~ tilde, a marker ~#1 here\r\n\r\nlast line\r\n";

struct PrintCase {
    const char* name;
    std::string before;  // what the file holds before, "" for no file
    const char* device;  // a device name typed instead of the file's, or nullptr
};

void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.name;
}

const PrintCase kPrintCases[] = {
    {"NewFile", "", nullptr},
    {"LongerFileIsReplaced", std::string(500, 'x'), nullptr},
    // NUL takes the document: the screen after it is the headless one, which a failure's
    // message on the status row would not be, and no file is made.
    {"Nul", "", "NUL"},
};
// Only on Windows: the console itself, as CON and as con.txt, which Windows takes for it
// too; the screen is the viewer's again after the document has gone over it.
const PrintCase kWindowsDeviceCases[] = {
    {"Con", "", "CON"},
    {"ConWithAnExtension", "", "con.txt"},
};

class PrintInTheTerminal
    : public ::testing::TestWithParam<std::tuple<PrintCase, testing::ProgramTarget>> {};

TEST_P(PrintInTheTerminal, TheFileHoldsTheStoredTextExactly) {
    const auto& [c, target] = GetParam();
    if (const std::string why = testing::unavailable(target); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, kMarkedUp, "Test document", target);
    ASSERT_EQ(std::string(document.storedText.begin(), document.storedText.end()), kStored);
    // The DOS program prints into C:\ in DOSBox, which the test reads back from there.
    const std::string hostFile = (dir / "printed.txt").string();
    const std::string file = target.dos ? "PRINTED.TXT" : hostFile;
    const std::string name = c.device != nullptr ? c.device : file;
    if (!c.before.empty()) {
        testing::writeText(hostFile, c.before);
    }
    const std::vector<KeyStroke> keys = testing::typing("t") + testing::typing(name) +
                                        std::vector<KeyStroke>{{"Enter", testing::kEnter}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const testing::WorkingDirectory inDir(dir.path());  // where a NUL file would be made
    std::unique_ptr<testing::DosBoxSession> dos;
    std::unique_ptr<testing::ProgramSession> pane;
    if (target.dos) {
        std::vector<testing::DosFile> before;
        if (!c.before.empty()) {
            before.push_back({file, hostFile});
        }
        dos = testing::startInDosBox(document, {testing::kDosProgram}, before);
    } else {
        pane = testing::startInPane(document, 80, 25);
    }
    testing::ProgramSession& session = dos ? *dos : *pane;
    ASSERT_EQ(
        testing::compareEachKey(session, *headless, keys, target.rendering, 0, 0, keys.size() - 1),
        "");
    EXPECT_EQ(session.capture().text(5), "  ENTER: " + name);
    ASSERT_EQ(
        testing::compareEachKey(session, *headless, keys, target.rendering, 0, keys.size() - 1),
        "");
    if (c.device != nullptr) {
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(dir / c.device));
        if (dos) {
            EXPECT_EQ(dos->readFile(file), std::nullopt);
        }
        return;
    }
    // The redraw after the write is on the screen, so the file is closed.
    const auto bytes =
        dos ? dos->readFile(file).value_or(std::vector<std::uint8_t>{}) : testing::readBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kStored);
}

// The prompt shows in the window's colour, here the document's opening one; Esc leaves the
// view as it was and writes nothing.
TEST(PrintPromptInTheTerminal, ShowsInTheWindowColourAndEscWritesNothing) {
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, {"~1Eyellow on blue", "more", "~4Fwhite on red", "end"});
    const std::string name = (dir / "never.txt").string();
    const std::vector<KeyStroke> keys = std::vector<KeyStroke>{{"Down", testing::kDown}} +
                                        testing::typing("T") + testing::typing(name) +
                                        std::vector<KeyStroke>{{"Escape", testing::kEsc}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, testing::kTrueColour);
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys), "");
    EXPECT_FALSE(std::filesystem::exists(name));
}

// The program run in `folder` by a shell that writes the program's PID to `pidFile` first,
// and says "status=N" when it has ended (tmux does not always learn a pane's exit status).
std::string runRecordingPid(const std::string& program, const std::string& folder,
                            const std::string& pidFile) {
    return "sh -c 'cd " + folder + " && sh -c \"echo \\$\\$ > " + pidFile + "; exec " + program +
           "\"; echo status=$?; sleep 600'";
}

int pidFrom(const std::string& pidFile) {
    int pid = 0;
    testing::pollUntil([&] {
        std::ifstream(pidFile) >> pid;
        return pid > 0;
    });
    return pid;
}

const std::vector<KeyStroke> kEnterKey{{"Enter", testing::kEnter}};

// A FIFO that nothing reads: the open fails at once and says so, and the viewer goes on.
TEST(PrintFailureInTheTerminal, FifoWithoutAReaderIsReported) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, kMarkedUp);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TmuxSession tmux(
        runRecordingPid(document.program, dir.path().string(), (dir / "viewer.pid").string()), 80,
        25, testing::kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    for (const KeyStroke& key : testing::typing("t") + testing::typing(fifo) + kEnterKey) {
        testing::send(tmux, key);
    }
    ASSERT_TRUE(tmux.waitForText("Print to " + fifo + " failed: Nothing reads it"));
    EXPECT_EQ(tmux.capture().text(1), "coloured and plain");
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitForText("status=0"));
}

// The console's input takes no document; the status row says why in Windows' words.
class PrintToConsoleInput : public ::testing::TestWithParam<testing::ProgramTarget> {};

TEST_P(PrintToConsoleInput, SaysWhyInWindowsWords) {
    const testing::ProgramTarget& target = GetParam();
    if (const std::string why = testing::unavailable(target); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir dir;
    const testing::ShownDocument document =
        testing::packTestDocument(dir, kMarkedUp, "Test document", target);
    const testing::WorkingDirectory inDir(dir.path());
    const auto pane = testing::startInPane(document, 80, 25);
    ASSERT_TRUE(pane->waitForText("Row=0001"));
    for (const KeyStroke& key : testing::typing("t") + testing::typing("CONIN$") + kEnterKey) {
        testing::send(*pane, key);
    }
    EXPECT_TRUE(pane->waitForText("Print to CONIN$ failed: The handle is invalid"));
    EXPECT_FALSE(std::filesystem::exists(dir / "CONIN$"));
}

INSTANTIATE_TEST_SUITE_P(Files, PrintToConsoleInput, ::testing::ValuesIn(testing::windowsTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

// An lp that hangs keeps the viewer waiting at most a few seconds, and an end signal ends the
// viewer at once, lp with it.
TEST(PrintFailureInTheTerminal, EndSignalEndsTheWaitForAHangingLp) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, kMarkedUp);
    const testing::TempDir bin;
    testing::writeText(bin / "lp",
                       "#!/bin/sh\necho $$ > " + (bin / "lp.pid").string() + "\nexec sleep 600\n");
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    const std::string pidFile = (dir / "viewer.pid").string();
    TmuxSession tmux(runRecordingPid(document.program, dir.path().string(), pidFile), 80, 25,
                     {"PATH=" + bin.path().string() + ":/usr/bin:/bin"});
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    for (const KeyStroke& key : testing::typing("t") + testing::typing("LPT1") + kEnterKey) {
        testing::send(tmux, key);
    }
    const int lp = pidFrom((bin / "lp.pid").string());
    ASSERT_GT(lp, 0);
    const int viewer = pidFrom(pidFile);
    ASSERT_GT(viewer, 0);
    ::kill(viewer, SIGTERM);
    // Well within the ten minutes lp would hang, even on a loaded machine.
    EXPECT_TRUE(tmux.waitForText("status=" + std::to_string(128 + SIGTERM)));
    EXPECT_TRUE(testing::pollUntil([&] { return ::kill(lp, 0) != 0; })) << "lp still runs";
}

// The document's bytes written to the terminal itself: the screen afterwards is the viewer's
// again, every cell of it.
TEST(PrintFailureInTheTerminal, PrintToTheTerminalItselfIsRepaintedOver) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, kMarkedUp);
    const std::vector<KeyStroke> keys =
        testing::typing("t") + testing::typing("/dev/tty") + kEnterKey;
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, testing::kTrueColour);
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys), "");
}

// Pasted text is never a command and never accepts a prompt.
TEST(PasteInTheTerminal, IgnoredWhileWaitingForACommandTypedIntoAPrompt) {
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, kMarkedUp);
    const std::string pidFile = (dir / "viewer.pid").string();
    TmuxSession tmux(runRecordingPid(document.program, dir.path().string(), pidFile), 80, 25,
                     testing::kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    const auto paste = [&tmux] {
        tmux.tmux({"set-buffer", "-b", "clip", "The quick brown fox\njumps over\n"});
        tmux.tmux({"paste-buffer", "-p", "-b", "clip"});
    };
    paste();
    // Down after the paste shows the paste has gone by, and left the view as it was.
    const auto down = testing::runHeadless(document, {testing::kDown});
    tmux.sendKeys({"Down"});
    EXPECT_EQ(tmux.waitForScreen(down->screenBefore(1), ColourDepth::TrueColour), "");
    tmux.sendKeys({"Up", "t"});
    ASSERT_TRUE(tmux.waitForText("  ENTER:"));
    paste();
    ASSERT_TRUE(tmux.waitForText("  ENTER: The quick brown foxjumps over"));
    EXPECT_TRUE(tmux.capture().contains("If you want to print the file")) << "still prompting";
    tmux.sendKeys({"Escape"});
    const auto after = testing::runHeadless(
        document, {testing::kDown, testing::kUp, testing::typed('t'), testing::kEsc});
    EXPECT_EQ(tmux.waitForScreen(after->screenBefore(4), ColourDepth::TrueColour), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> made{"document", "document.txt", "viewer.pid"};
    EXPECT_EQ(names, made) << "a paste created a file";
}

// A print that does not fit on the disk (a file size limit stands for a full one here) fails
// and leaves the file it would have replaced as it was, also when the name is a link to it,
// and no temporary behind.
struct FullDiskCase {
    const char* name;
    bool link;  // the name typed is a link to the file
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.name;
}

// Not on DOS: the disk limit is the host shell's, and DOSBox's drive C: has none to set.
// Links only on Linux: a Windows program is not given them.
const FullDiskCase kFullDiskCases[] = {{"OldFile", false}};
const FullDiskCase kLinkCases[] = {{"ThroughALink", true}};

class PrintOnAFullDiskInTheTerminal
    : public ::testing::TestWithParam<std::tuple<FullDiskCase, testing::ProgramTarget>> {};

TEST_P(PrintOnAFullDiskInTheTerminal, LeavesTheOldFileWhole) {
    const auto& [c, target] = GetParam();
    if (const std::string why = testing::unavailable(target); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir dir;
    testing::ShownDocument document =
        testing::packTestDocument(dir, testing::numberedLines(1000), "Test document", target);
    const std::string old(3000, 'o');
    testing::writeText(dir / "old.txt", old);
    const std::string name = c.link ? "link.txt" : "old.txt";
    if (c.link) {
        std::filesystem::create_symlink("old.txt", dir / name);
    }
    // 16 blocks of 512 bytes, as sh counts them: more than the old file, less than the text.
    document.program = "sh -c \"cd " + dir.path().string() +
                       " && trap '' XFSZ && ulimit -f 16 && exec " + document.program + "\"";
    const auto tmux = testing::startInPane(document, 80, 25);
    ASSERT_TRUE(tmux->waitForText("Row=0001"));
    for (const KeyStroke& key : testing::typing("t") + testing::typing(name) + kEnterKey) {
        testing::send(*tmux, key);
    }
    EXPECT_TRUE(tmux->waitForText("Print to " + name + " failed: "));
    const auto bytes = testing::readBytes(dir / "old.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
    EXPECT_EQ(std::filesystem::is_symlink(dir / name), c.link);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("selfdoc-print"), std::string::npos)
            << entry.path() << " was left";
    }
}

// A case's name and its target's.
std::string caseOnTarget(const auto& param) {
    return std::string(std::get<0>(param.param).name) +
           testing::targetCaseName(std::get<1>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Files, PrintOnAFullDiskInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kFullDiskCases),
                                            ::testing::ValuesIn(testing::terminalTargets())),
                         [](const auto& param) { return caseOnTarget(param); });
INSTANTIATE_TEST_SUITE_P(Links, PrintOnAFullDiskInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kLinkCases),
                                            ::testing::Values(testing::nativeTarget())),
                         [](const auto& param) { return caseOnTarget(param); });

INSTANTIATE_TEST_SUITE_P(Files, PrintInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kPrintCases),
                                            ::testing::ValuesIn(testing::endToEndTargets())),
                         [](const auto& param) { return caseOnTarget(param); });
INSTANTIATE_TEST_SUITE_P(WindowsDevices, PrintInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kWindowsDeviceCases),
                                            ::testing::ValuesIn(testing::windowsTargets())),
                         [](const auto& param) { return caseOnTarget(param); });

}  // namespace
}  // namespace selfdoc
