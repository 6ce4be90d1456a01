// The viewer in a real terminal: tmux, keys as the terminal sends them, the screen read back.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "image/stub_region.h"
#include "pack/image_builder.h"
#include "pack/image_packing.h"
#include "pc/cp437.h"
#include "support/end_to_end.h"
#include "support/process.h"
#include "support/tmux_driver.h"

namespace selfdoc {
namespace {

using testing::kRgbColour;
using testing::kTrueColour;
using testing::ModelCell;
using testing::PaneCapture;
using testing::ShownDocument;
using testing::TmuxSession;

constexpr const char* kStatusStart = "Esc=Quit,T=Print,F=Find,C=Cont,Keys=↑,↓,→,←,PgUp,PgDn";

int rgb(int value) {
    return kRgbColour | value;
}

// A small document of the test's own, as written and as the viewer shows its lines.
const std::vector<std::string> kLines{"Hello ~1Fworld~07", "second line ~~ tilde"};
constexpr const char* kFirstLine = "Hello world";
constexpr const char* kSecondLine = "second line ~ tilde";
constexpr const char* kTitle = "e2e sample";

class TerminalEndToEnd : public ::testing::Test {
  protected:
    // The viewer in a shell that says how it ended and stays, so that the screen after it
    // can be read (tmux may drop what a pane writes just before it ends).
    std::string viewerThenStatus() const {
        return "sh -c 'echo before; " + viewer_ + "; echo status=$?; sleep 600'";
    }

    testing::TempDir dir_;
    ShownDocument document_ = testing::packTestDocument(dir_, kLines, kTitle);
    const std::string& viewer_ = document_.program;
};

TEST_F(TerminalEndToEnd, At80x25TheScreenShowsInPcColours) {
    TmuxSession tmux(viewer_, 80, 25, kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001,Col=001"));
    const PaneCapture c = tmux.stableCapture();
    EXPECT_TRUE(c.alternateScreen);
    EXPECT_TRUE(c.keypadApplication);
    EXPECT_TRUE(c.cursorVisible);
    const std::size_t titleColumn = c.text(0).find(kTitle);
    ASSERT_NE(titleColumn, std::string::npos);
    EXPECT_EQ(c.text(1), kFirstLine);
    EXPECT_EQ(c.text(2), kSecondLine);
    EXPECT_EQ(c.text(24).substr(0, std::string(kStatusStart).size()), kStatusStart);
    // Title and status white on black, text light grey, "world" white on blue (~1F).
    EXPECT_EQ(c.cells[0][titleColumn].foreground, rgb(0xFFFFFF));
    EXPECT_EQ(c.cells[0][titleColumn].background, rgb(0x000000));
    EXPECT_EQ(c.cells[1][0].foreground, rgb(0xAAAAAA));
    EXPECT_EQ(c.cells[1][6].foreground, rgb(0xFFFFFF));
    EXPECT_EQ(c.cells[1][6].background, rgb(0x0000AA));
    EXPECT_EQ(c.cells[24][0].foreground, rgb(0xFFFFFF));
    EXPECT_EQ(c.cursorRow, 24);
    EXPECT_EQ(c.cursorColumn, 79);
    EXPECT_EQ(testing::differences(c, testing::runHeadless(document_, {})->screenBefore(0), 0,
                                   ColourDepth::TrueColour),
              "");
}

TEST_F(TerminalEndToEnd, SixteenColoursWithoutTheAnnouncement) {
    TmuxSession tmux(viewer_, 80, 25);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    const PaneCapture c = tmux.stableCapture();
    EXPECT_EQ(c.cells[1][0].foreground, 7);  // light grey
    EXPECT_EQ(c.cells[1][0].background, 0);
    EXPECT_EQ(c.cells[1][6].foreground, 15);  // white
    EXPECT_EQ(c.cells[1][6].background, 4);   // PC blue is ANSI 4
    EXPECT_EQ(testing::differences(c, testing::runHeadless(document_, {})->screenBefore(0), 0,
                                   ColourDepth::Sixteen),
              "");
}

TEST_F(TerminalEndToEnd, At80x24TheTitleRowIsHidden) {
    TmuxSession tmux(viewer_, 80, 24, kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    const PaneCapture c = tmux.stableCapture();
    EXPECT_EQ(c.text(0), kFirstLine);
    EXPECT_EQ(c.text(23).substr(0, 9), "Esc=Quit,");
    EXPECT_EQ(c.cursorRow, 23);
    EXPECT_EQ(testing::differences(c, testing::runHeadless(document_, {})->screenBefore(0), 1,
                                   ColourDepth::TrueColour),
              "");
}

TEST_F(TerminalEndToEnd, AResizeRepaintsAtOnce) {
    TmuxSession tmux(viewer_, 80, 25, kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    tmux.resize(80, 24);
    EXPECT_TRUE(
        tmux.waitFor([](const PaneCapture& c) { return c.rows == 24 && c.text(0) == kFirstLine; }));
    tmux.resize(60, 20);
    EXPECT_TRUE(tmux.waitForText("Need 80x24, have 60x20"));
    tmux.resize(100, 30);
    EXPECT_TRUE(tmux.waitFor([](const PaneCapture& c) {
        return c.rows == 30 && c.text(0).find(kTitle) != std::string::npos &&
               c.text(1) == kFirstLine && !c.contains("Need");
    }));
}

// The start-up, Esc and the plain text on each target's program.
class EachTarget : public ::testing::TestWithParam<testing::ProgramTarget> {
  protected:
    // Packed once the target is known to be there: a packer without its stub refuses.
    void SetUp() override {
        if (const std::string why = testing::unavailable(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        document_ = testing::packTestDocument(dir_, kLines, kTitle, GetParam());
    }

    testing::TempDir dir_;
    ShownDocument document_;
};

INSTANTIATE_TEST_SUITE_P(Targets, EachTarget, ::testing::ValuesIn(testing::endToEndTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

// The cases of a program that runs in a terminal, and those of the DOS program in DOSBox.
class EachTerminalTarget : public EachTarget {};
class DosTarget : public EachTarget {};

INSTANTIATE_TEST_SUITE_P(Targets, EachTerminalTarget,
                         ::testing::ValuesIn(testing::terminalTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });
INSTANTIATE_TEST_SUITE_P(Targets, DosTarget, ::testing::ValuesIn(testing::dosTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

TEST_P(EachTarget, TheFirstFrameIsTheHeadlessOneWithTheCursorOnTheStatusRow) {
    const auto tmux = testing::startInPane(document_, 80, 25);
    ASSERT_EQ(tmux->waitForScreen(testing::runHeadless(document_, {})->screenBefore(0),
                                  GetParam().rendering),
              "");
    const PaneCapture c = tmux->capture();
    EXPECT_EQ(c.text(1), kFirstLine);
    if (!GetParam().dos) {  // DOSBox's picture has no cursor
        EXPECT_EQ(c.cursorRow, 24);
        EXPECT_EQ(c.cursorColumn, 79);
    }
}

// Esc and q end the DOS program with status 0, back at DOS's prompt.
TEST_P(DosTarget, EscAndQEndTheDosProgramWithStatusZero) {
    for (const std::string key : {"Escape", "q"}) {
        SCOPED_TRACE(key);
        // "@" keeps the line itself off the screen: only ECHO's output says "status=0".
        const auto dos = testing::startInDosBox(
            document_, {testing::kDosProgram, "@IF NOT ERRORLEVEL 1 ECHO status=0"});
        ASSERT_TRUE(dos->waitForText("Row=0001"));
        dos->sendKeys({key});
        ASSERT_TRUE(dos->waitForText("status=0"));
        EXPECT_TRUE(dos->waitForText("C:\\>"));
    }
}

// Esc and Ctrl+C end the program with status 0. On Linux the terminal is also back on its
// main screen; a Windows console's own buffer is given back by the console, which Wine's
// does not redraw, so there only the status counts.
TEST_P(EachTerminalTarget, EscAndCtrlCQuitWithStatusZero) {
    for (const std::string key : {"Escape", "C-c"}) {
        SCOPED_TRACE(key);
        const std::string& command = document_.program;
        // Wine leaves the cursor where the viewer had it: a line break puts the status on a
        // row of its own. Wine also lets the terminal's Ctrl+C reach the shell as SIGINT,
        // which the shell survives with a handler (a handler, unlike ignoring it, is not
        // passed on to the program).
        const std::string lineBreak = GetParam().wine ? "echo; " : "";
        TmuxSession tmux("sh -c 'trap : INT; echo before; " + command + "; status=$?; " +
                             lineBreak + "echo status=$status; sleep 600'",
                         80, 25, testing::paneEnvironment(GetParam()));
        ASSERT_TRUE(tmux.waitForText("Row=0001"));
        tmux.sendKeys({key});
        ASSERT_TRUE(tmux.waitForText("status=0"));
        if (!GetParam().wine) {
            const PaneCapture c = tmux.capture();
            EXPECT_FALSE(c.alternateScreen);
            EXPECT_EQ(c.text(0), "before");
            EXPECT_EQ(c.text(1), "status=0");
        }
    }
}

// A program is its code, then the title and the image packed: what two documents of very different
// sizes leave besides their images is the same, but for the file's alignment. The guide,
// packed for the target, then shows the headless viewer's screens as it is paged through.
TEST_P(EachTarget, TheGuideStoresOnlyItsImageAndShowsTheHeadlessScreens) {
    if (std::string(SELFDOC_GUIDE_ENCODING) != "utf-8") {
        GTEST_SKIP() << "the guide of this build is not in UTF-8";
    }
    std::vector<std::string> guideLines;
    std::ifstream in(SELFDOC_GUIDE_DOCUMENT);
    for (std::string line; std::getline(in, line);) {
        guideLines.push_back(line);
    }
    const testing::TempDir guideDir;
    const ShownDocument guide =
        testing::packTestDocument(guideDir, guideLines, SELFDOC_GUIDE_TITLE, GetParam());
    const std::string file = GetParam().dos    ? testing::kDosProgram
                             : GetParam().wine ? "document.exe"
                                               : "document";
    const auto codeAndHeaders = [&file](const testing::TempDir& dir, const ShownDocument& d) {
        const auto image = buildImage(d.storedText);
        return static_cast<long>(testing::readBytes(dir / file).size()) -
               static_cast<long>(
                   kTitleLength +
                   packedRegionImage(std::get<std::vector<std::uint8_t>>(image)).size());
    };
    const long guideRest = codeAndHeaders(guideDir, guide);
    const long oneLineRest = codeAndHeaders(dir_, document_);
    EXPECT_GE(guide.storedText.size(), 10000u);
    EXPECT_LT(std::abs(guideRest - oneLineRest), 512) << guideRest << " " << oneLineRest;

    const std::vector<testing::KeyStroke> keys{{"PageDown", testing::kPgDn},
                                               {"F3", testing::functionKey(3)},
                                               {"End", testing::kEnd},
                                               {"PageUp", testing::kPgUp}};
    const auto headless = testing::runHeadless(guide, testing::keysOf(keys));
    const auto tmux = testing::startInPane(guide, 80, 25);
    EXPECT_EQ(testing::compareEachKey(*tmux, *headless, keys, GetParam().rendering), "");
}

TEST_P(EachTarget, APipeGetsTheDocumentAsText) {
    if (GetParam().dos) {
        // Standard output redirected to a file: DOS's text, code page 437 with CR LF.
        const auto dos = testing::startInDosBox(
            document_, {std::string(testing::kDosProgram) + " --text > OUT.TXT", "@ECHO ended"});
        ASSERT_TRUE(dos->waitForText("ended"));
        const auto text = dos->readFile("OUT.TXT");
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(std::string(text->begin(), text->end()),
                  std::string(kFirstLine) + "\r\n" + kSecondLine + "\r\n");
        return;
    }
    const auto result =
        testing::runProcess(document_.command, testing::pipedEnvironment(GetParam()));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, std::string(kFirstLine) + "\n" + kSecondLine + "\n");
}

struct AnswerFailure {
    const char* what;
    std::string command;  // sh; VIEWER is the program
    std::string linux;    // what the shell's standard output receives from a Linux program
    std::string windows;  // and from a Windows one
};

// Whatever the program writes to its standard output, a failure says why under the program's
// own name and ends with status 1; a reader that goes away ends it quietly, as it ends cat
// (killed by SIGPIPE on Linux, status 0 on Windows, where there is no such signal).
const AnswerFailure kAnswerFailures[] = {
    {"text to a reader that leaves",
     "exec 3>&1; (VIEWER --text 2>&3; echo status=$? >&3) | head -c 1 >/dev/null", "status=141\n",
     "status=0\n"},
    {"help to a full disk", "VIEWER --help 2>&1 >/dev/full; echo status=$?",
     "document: cannot write the help: No space left on device\nstatus=1\n",
     "document.exe: cannot write the help: No space left on device\nstatus=1\n"},
    {"version to a closed output", "VIEWER --version 2>&1 >&-; echo status=$?",
     "document: cannot write the version: Bad file descriptor\nstatus=1\n",
     "document.exe: cannot write the version: The handle is invalid\nstatus=1\n"},
    {"text to a closed output", "VIEWER --text 2>&1 >&-; echo status=$?",
     "document: cannot write the text: Bad file descriptor\nstatus=1\n",
     "document.exe: cannot write the text: The handle is invalid\nstatus=1\n"},
};

// Not on DOS: it redirects output to a file or a device, so no reader leaves a pipe.
TEST_P(EachTerminalTarget, AFailedAnswerSaysWhyOrEndsQuietlyWhenTheReaderHasGone) {
    const testing::TempDir dir;
    // 400 lines of 70 glyphs of three bytes each in UTF-8: 84 KB of text, more than a pipe
    // holds, so the reader leaves before the end.
    std::string doubleLine;
    for (int i = 0; i < 70; ++i) {
        doubleLine += "═";
    }
    const ShownDocument document = testing::packTestDocument(
        dir, std::vector<std::string>(400, doubleLine), kTitle, GetParam());
    for (const AnswerFailure& c : kAnswerFailures) {
        SCOPED_TRACE(c.what);
        std::string command = c.command;
        command.replace(command.find("VIEWER"), 6, document.program);
        const auto result =
            testing::runProcess({"sh", "-c", command}, testing::pipedEnvironment(GetParam()));
        EXPECT_EQ(result.output, GetParam().wine ? c.windows : c.linux);
    }
}

// A two-line document packed for `target`, for cases that change its program's bytes.
struct PackedProgram {
    ShownDocument document;
    std::string path;
    std::string bytes;
    std::size_t region;  // where the region's magic stands in `bytes`
};

PackedProgram packTwoLines(const testing::TempDir& dir, const testing::ProgramTarget& target) {
    ShownDocument document =
        testing::packTestDocument(dir, {"one line", "another"}, kTitle, target);
    std::string path = document.command.back();
    const std::vector<std::uint8_t> packed = testing::readBytes(path);
    std::string bytes(packed.begin(), packed.end());
    const std::size_t region = bytes.rfind(std::string(kRegionMagic));
    if (region == std::string::npos) {
        throw std::runtime_error(path + " holds no region");
    }
    return {std::move(document), std::move(path), std::move(bytes), region};
}

// A program whose region was changed: its image, stored as it is, has the header a changed
// byte gives. Every way of reading the document refuses it with the reason and status 1.
TEST_P(EachTarget, ADamagedProgramSaysSoAndShowsNothing) {
    const testing::TempDir dir;
    const auto [document, path, bytes, region] = packTwoLines(dir, GetParam());
    const std::string name = GetParam().dos ? "DOC" : GetParam().wine ? "document.exe" : "document";
    const struct {
        std::uint16_t length, count, offset;
    } headers[] = {{65534, 200, 0}, {12899, 32767, 12900}, {32768, 32767, 0}};
    for (const auto& h : headers) {
        SCOPED_TRACE(std::to_string(h.length) + " " + std::to_string(h.count) + " " +
                     std::to_string(h.offset));
        std::string damaged = bytes;
        damaged.replace(region + kRegionPackedAt, kRegionPackedSize, kRegionPackedSize, '\0');
        const std::uint16_t words[] = {h.length, h.count, h.offset};
        for (std::size_t i = 0; i < 3; ++i) {
            damaged[region + kRegionImageAt + 2 * i] = static_cast<char>(words[i] & 0xFF);
            damaged[region + kRegionImageAt + 2 * i + 1] = static_cast<char>(words[i] >> 8);
        }
        testing::writeText(path, damaged);
        for (const char* option : {"--text", "--help"}) {
            SCOPED_TRACE(option);
            if (GetParam().dos) {
                // On DOS's screen, and the status as ERRORLEVEL tells it.
                const auto dos = testing::startInDosBox(
                    document,
                    {std::string(testing::kDosProgram) + " " + option,
                     "@IF ERRORLEVEL 1 ECHO status=1", "@IF NOT ERRORLEVEL 1 ECHO status=0"});
                ASSERT_TRUE(dos->waitForText("status="));
                const PaneCapture screen = dos->capture();
                EXPECT_TRUE(screen.contains(name + ": this program is damaged: "))
                    << screen.text(1);
                EXPECT_TRUE(screen.contains("status=1"));
                continue;
            }
            const auto result = testing::runProcess(
                {"sh", "-c", document.program + " " + option + " 2>&1; echo status=$?"},
                testing::pipedEnvironment(GetParam()));
            EXPECT_EQ(result.output.substr(0, name.size() + 27),
                      name + ": this program is damaged: ");
            EXPECT_EQ(result.output.substr(result.output.size() - 9), "status=1\n");
        }
    }
}

// A program whose deflated parts were changed: the document's stream, and on Linux the
// viewer's own code, which its stub carries deflated in the file's bytes before the region
// (most of them: half way to the region is inside it). Each refuses to start, with the reason
// and status 1, rather than show or run what the damage made. Not on DOS: it unpacks its
// document as Windows does (region_image.cpp), and carries its code as it is.
TEST_P(EachTerminalTarget, ADamagedStreamSaysSoAndRunsNothing) {
    const testing::TempDir dir;
    const auto [document, path, bytes, region] = packTwoLines(dir, GetParam());
    ASSERT_NE(regionPackedSize(reinterpret_cast<const std::uint8_t*>(bytes.data()) + region), 0u);
    const std::string name = GetParam().wine ? "document.exe" : "document";
    const bool linux = !GetParam().wine;
    const struct {
        const char* what;
        std::size_t at;
        std::string says;
    } cases[] = {
        {"the document",
         region + kRegionImageAt +
             regionPackedSize(reinterpret_cast<const std::uint8_t*>(bytes.data()) + region) / 2,
         name + ": this program's document is damaged\n"},
        {"the viewer's code", region / 2,
         name + ": this program is damaged: its code does not inflate\n"},
    };
    for (const auto& c : cases) {
        if (!linux && c.at == region / 2) {
            continue;  // the Windows program carries its code as it is
        }
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x55);
        testing::writeText(path, damaged);
        for (const char* option : {"--text", "--help", ""}) {
            SCOPED_TRACE(option);
            const auto result = testing::runProcess(
                {"sh", "-c", document.program + " " + option + " 2>&1; echo status=$?"},
                testing::pipedEnvironment(GetParam()));
            EXPECT_EQ(result.output, c.says + "status=1\n");
        }
    }
}

// The terminal's line editing, echo and signal keys: "icanon echo isig" when on.
std::string sttyFlags(TmuxSession& tmux) {
    const auto result = testing::runProcess({"stty", "-F", tmux.paneTty(), "-a"});
    std::string flags;
    for (const std::string flag : {"icanon", "echo", "isig"}) {
        std::string word;
        bool off = false;
        for (std::size_t i = 0; i <= result.output.size(); ++i) {
            const char ch = i < result.output.size() ? result.output[i] : ' ';
            if (ch == ' ' || ch == '\n' || ch == ';') {
                off = off || word == "-" + flag;
                word.clear();
            } else {
                word += ch;
            }
        }
        flags += (off ? "-" : "") + flag + " ";
    }
    return flags;
}

struct SignalCase {
    const char* name;
    int signal;
    int status;  // as the shell reports it
};

// Told to end, or after a crash, the viewer dies of the signal, so that a shell or a
// supervisor can tell it from a reader's Esc. Either way the terminal is as it was.
const SignalCase kSignalCases[] = {
    {"term", SIGTERM, 128 + SIGTERM},
    {"hup", SIGHUP, 128 + SIGHUP},
    {"int", SIGINT, 128 + SIGINT},
    {"quit", SIGQUIT, 128 + SIGQUIT},
    {"segv", SIGSEGV, 128 + SIGSEGV},
    {"abrt", SIGABRT, 128 + SIGABRT},
    // Any other signal whose default action ends the process ends it the same way.
    {"usr1", SIGUSR1, 128 + SIGUSR1},
    {"usr2", SIGUSR2, 128 + SIGUSR2},
    {"alrm", SIGALRM, 128 + SIGALRM},
    {"vtalrm", SIGVTALRM, 128 + SIGVTALRM},
    {"prof", SIGPROF, 128 + SIGPROF},
    {"xcpu", SIGXCPU, 128 + SIGXCPU},
    {"rtmin", SIGRTMIN, 128 + SIGRTMIN},
};

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {
  protected:
    testing::TempDir dir_;
    ShownDocument document_ = testing::packTestDocument(dir_, kLines, kTitle);
    const std::string& viewer_ = document_.program;
};

TEST_P(EndedBySignal, RawWhileShowingAndRestoredAfter) {
    const SignalCase& c = GetParam();
    const std::string pidFile =
        ::testing::TempDir() + "selfdoc-signal-" + std::to_string(::getpid()) + "-" + c.name;
    TmuxSession tmux("sh -c 'echo before; sh -c \"echo \\$\\$ > " + pidFile + "; exec " + viewer_ +
                         "\"; echo status=$?; sleep 600'",
                     80, 25, kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    EXPECT_EQ(sttyFlags(tmux), "-icanon -echo -isig ");
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    std::remove(pidFile.c_str());
    ASSERT_GT(pid, 0);
    ::kill(pid, c.signal);
    ASSERT_TRUE(tmux.waitForText("status="));
    const PaneCapture after = tmux.capture();
    EXPECT_TRUE(after.contains("status=" + std::to_string(c.status)));
    EXPECT_FALSE(after.alternateScreen);
    EXPECT_FALSE(after.keypadApplication);
    EXPECT_TRUE(after.cursorVisible);
    EXPECT_EQ(after.text(0), "before");
    EXPECT_EQ(after.cells[1][0].foreground, testing::kDefaultColour);
    EXPECT_EQ(sttyFlags(tmux), "icanon echo isig ");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(kSignalCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TerminalEndToEnd, CtrlZSuspendsAndForegroundingRepaints) {
    // A shell with job control, as a reader would have.
    TmuxSession tmux("bash --norc --noprofile -i", 80, 25, {"PS1=$ "});
    ASSERT_TRUE(tmux.waitForText("$"));
    tmux.sendText(viewer_);
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    EXPECT_EQ(sttyFlags(tmux), "-icanon -echo -isig ");
    tmux.sendBytes("\x1A");
    EXPECT_TRUE(tmux.waitFor(
        [](const PaneCapture& c) { return !c.alternateScreen && c.contains("Stopped"); }));
    tmux.sendText("fg");
    tmux.sendKeys({"Enter"});
    EXPECT_TRUE(tmux.waitFor([](const PaneCapture& c) {
        return c.alternateScreen && c.text(1) == kFirstLine && c.contains("Row=0001");
    }));
    EXPECT_EQ(sttyFlags(tmux), "-icanon -echo -isig ");
    tmux.sendBytes("\x1B");
    EXPECT_TRUE(tmux.waitFor([](const PaneCapture& c) { return !c.alternateScreen; }));
    tmux.sendText("echo status=$?");
    tmux.sendKeys({"Enter"});
    EXPECT_TRUE(tmux.waitForText("status=0"));
}

// Suspended with a prompt open, the viewer comes back with the prompt and the text typed so
// far, and the prompt goes on.
TEST_F(TerminalEndToEnd, CtrlZInAPromptAndBackShowsThePromptAgain) {
    const std::vector<testing::KeyStroke> keys =
        testing::typing("fwor") + std::vector<testing::KeyStroke>{{"Enter", testing::kEnter}};
    const auto headless = testing::runHeadless(document_, testing::keysOf(keys));
    TmuxSession tmux("bash --norc --noprofile -i", 80, 25, {"PS1=$ ", "COLORTERM=truecolor"});
    ASSERT_TRUE(tmux.waitForText("$"));
    tmux.sendText(viewer_);
    tmux.sendKeys({"Enter"});
    ASSERT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 0, 4), "");
    tmux.sendBytes("\x1A");
    ASSERT_TRUE(tmux.waitFor(
        [](const PaneCapture& c) { return !c.alternateScreen && c.contains("Stopped"); }));
    tmux.sendText("fg");
    tmux.sendKeys({"Enter"});
    EXPECT_EQ(tmux.waitForScreen(headless->screenBefore(4), ColourDepth::TrueColour), "");
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys, ColourDepth::TrueColour, 0, 4), "");
}

// The terminal's writes reach the program in pieces: an Esc with the rest of its sequence
// just behind it is still the key, not Esc.
TEST(SplitSequences, AKeySplitAfterItsIntroducerStillDecodes) {
    testing::TempDir dir;
    const ShownDocument document = testing::packTestDocument(dir, testing::numberedLines(40));
    TmuxSession tmux(document.program, 80, 25);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    // Each key as two writes in one tmux command, so that they come as close as tmux can.
    const std::vector<std::vector<std::string>> keys = {
        {"1b", ";", "send-keys", "-H", "5b", "42"},
        {"1b", "5b", ";", "send-keys", "-H", "42"},
        {"1b", "4f", ";", "send-keys", "-H", "42"},
    };
    for (const std::vector<std::string>& key : keys) {
        std::vector<std::string> command{"send-keys", "-H"};
        command.insert(command.end(), key.begin(), key.end());
        tmux.tmux(command);
    }
    EXPECT_TRUE(tmux.waitForText("Row=0004"));
}

TEST_F(TerminalEndToEnd, StrayInputDoesNotEndOrDisturbTheViewer) {
    TmuxSession tmux(viewerThenStatus(), 80, 25, kTrueColour);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    const PaneCapture before = tmux.stableCapture();
    // Ctrl+G, a paste marker, a mouse report, an unknown key, an OSC reply, bytes of broken UTF-8.
    // (Ctrl+C is a key now: it ends the viewer.)
    tmux.sendBytes("\x07\x1B[200~\x1B[<0;3;4M\x1B[23~\x1B]11;rgb:0/0/0\x07\xC3\x28\xFF");
    tmux.sendKeys({"F12", "C-Left", "PageDown"});
    const PaneCapture after = tmux.stableCapture();
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(after.text(row), before.text(row)) << "row " << row;
    }
    tmux.sendBytes("\x1B");
    EXPECT_TRUE(tmux.waitForText("status=0"));
}

// Gone, or ended and waiting for its parent to collect it.
bool hasEnded(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (!(stat >> number >> name >> state)) {
        return true;
    }
    return state == "Z" || state == "X";
}

TEST_F(TerminalEndToEnd, TheProgramEndsWhenTheTerminalGoesAway) {
    const std::string pidFile =
        ::testing::TempDir() + "selfdoc-hangup-" + std::to_string(::getpid());
    TmuxSession tmux("sh -c 'echo $$ > " + pidFile + "; exec " + viewer_ + "'", 80, 25);
    ASSERT_TRUE(tmux.waitForText("Row=0001"));
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    std::remove(pidFile.c_str());
    ASSERT_GT(pid, 0);
    tmux.killServer();
    EXPECT_TRUE(testing::pollUntil([pid] { return hasEnded(pid); }));
}

class PlainTextOutput : public TerminalEndToEnd {};

TEST_F(PlainTextOutput, AViewerWithoutADocumentSaysSoAndFails) {
    const auto result = testing::runProcess({SELFDOC_STUB_PATH});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
}

struct OutputFailure {
    const char* name;
    std::string command;  // sh; VIEWER is the program
    std::string output;   // what the shell's standard output receives
};

// The viewer's standard error and then its status reach the test; its standard output goes
// where the case says.
const OutputFailure kOutputFailures[] = {
    {"full disk", "VIEWER 2>&1 >/dev/full; echo status=$?",
     "document: cannot write the text: No space left on device\nstatus=1\n"},
    {"closed output", "VIEWER 2>&1 >&-; echo status=$?",
     "document: cannot write the text: Bad file descriptor\nstatus=1\n"},
    // The text is larger than a pipe holds, so the reader leaves before the end of it.
    {"reader gone", "exec 3>&1; (VIEWER 2>&3; echo status=$? >&3) | head -c 1 >/dev/null",
     "status=141\n"},
    {"reader gone with sigpipe ignored",
     "exec 3>&1; (trap '' PIPE; VIEWER 2>&3; echo status=$? >&3) | head -c 1 >/dev/null",
     "status=141\n"},
};

class PlainTextOutputFails : public ::testing::TestWithParam<OutputFailure> {};

TEST_P(PlainTextOutputFails, SaysSoAndFailsOrEndsQuietlyAsCatDoes) {
    const testing::TempDir dir;
    std::string doubleLine;
    for (int i = 0; i < 70; ++i) {
        doubleLine += "═";  // three bytes in UTF-8: 400 lines make 84 KB of text
    }
    const std::vector<std::string> lines(400, doubleLine);
    const ShownDocument document = testing::packTestDocument(dir, lines);
    std::string command = GetParam().command;
    command.replace(command.find("VIEWER"), 6, document.program);
    const auto result = testing::runProcess({"sh", "-c", command});
    EXPECT_EQ(result.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Output, PlainTextOutputFails, ::testing::ValuesIn(kOutputFailures),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Every glyph of code page 437 but the two line ends, written as its Unicode character and
// packed, shows in its own cell: no glyph is taken as wide or as a control by the terminal.
TEST(Glyphs, EveryCodePage437GlyphAndAttributeShowsInItsCell) {
    std::vector<std::string> lines(4);
    for (int b = 1; b < 0xFF; ++b) {
        if (b == 0x0A || b == 0x0D) {
            continue;
        }
        std::string& line = lines[static_cast<std::size_t>(b / 64)];
        line += b == '~' ? std::string("~~")
                         : std::string(cp437::utf8Glyph(static_cast<std::uint8_t>(b)));
    }
    // And every attribute: blinking, bright and dark on each background.
    std::string attributes;
    for (int a = 0; a < 0x100; a += 0x0B) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "~%02X%c", a, 'A' + a % 26);
        attributes += escape;
    }
    lines.push_back(attributes);
    const testing::TempDir dir;
    const ShownDocument document = testing::packTestDocument(dir, lines, "Glyphs ☺ ▒ ö");
    const auto headless = testing::runHeadless(document, {});
    TmuxSession trueColour(document.program, 80, 25, kTrueColour);
    EXPECT_EQ(trueColour.waitForScreen(headless->screenBefore(0), ColourDepth::TrueColour), "");
    TmuxSession sixteen(document.program, 80, 25);
    EXPECT_EQ(sixteen.waitForScreen(headless->screenBefore(0), ColourDepth::Sixteen), "");
}

// What the environment says about the terminal: the first frame and a few keys look as the
// headless screen says, shown as the environment asks.
struct EnvironmentRow {
    const char* name;
    std::vector<std::string> environment;
    ColourDepth depth;
    GlyphSet glyphs;
};

const EnvironmentRow kEnvironmentRows[] = {
    {"truecolour", {"COLORTERM=truecolor"}, ColourDepth::TrueColour, GlyphSet::Utf8},
    {"sixteen", {"TERM=screen"}, ColourDepth::Sixteen, GlyphSet::Utf8},
    {"palette256", {"TERM=xterm-256color"}, ColourDepth::Palette256, GlyphSet::Utf8},
    {"tmux_sequences", {"TERM=tmux-256color"}, ColourDepth::Palette256, GlyphSet::Utf8},
    {"linux_sequences", {"TERM=linux"}, ColourDepth::Sixteen, GlyphSet::Utf8},
    {"no_color", {"NO_COLOR=1", "COLORTERM=truecolor"}, ColourDepth::Monochrome, GlyphSet::Utf8},
    {"c_locale", {"LANG=C", "COLORTERM=truecolor"}, ColourDepth::TrueColour, GlyphSet::DecGraphics},
    {"latin1_locale",
     {"LC_ALL=en_US.ISO-8859-1", "LANG=C.UTF-8"},
     ColourDepth::Sixteen,
     GlyphSet::DecGraphics},
};

class EnvironmentEndToEnd : public ::testing::TestWithParam<EnvironmentRow> {};

TEST_P(EnvironmentEndToEnd, TheViewerShowsWhatTheTerminalCan) {
    testing::TempDir dir;
    const ShownDocument document = testing::packTestDocument(
        dir,
        {"┌──────┐ ╔══════╗ ░▒▓█ é ü ½ ↑↓→←", "│ box  │ ║ ~1Fblue~07 ║ ~70reverse~07 ~3Ecyan~07",
         "└──────┘ ╚══════╝ ~0Fbright~07 ~01underlined~07 ~07~8Fblinking~07",
         "~4E yellow on red ~07 the end"},
        "Environment ¿");
    const std::vector<testing::KeyStroke> keys = {
        {"Right", {0x00, 0x4D}}, {"Left", {0x00, 0x4B}}, {"Down", {0x00, 0x50}}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    TmuxSession tmux(document.program, 80, 25, GetParam().environment);
    EXPECT_EQ(testing::compareEachKey(tmux, *headless, keys,
                                      testing::Rendering(GetParam().depth, GetParam().glyphs)),
              "");
}

INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentEndToEnd, ::testing::ValuesIn(kEnvironmentRows),
                         [](const auto& param) { return std::string(param.param.name); });

// A dumb terminal gets the text as a pipe does, and the program ends by itself.
TEST_F(TerminalEndToEnd, ADumbTerminalGetsPlainText) {
    TmuxSession tmux(viewerThenStatus(), 80, 25, {"TERM=dumb"});
    ASSERT_TRUE(tmux.waitForText("status=0"));
    const PaneCapture c = tmux.capture();
    EXPECT_FALSE(c.alternateScreen);
    EXPECT_EQ(c.text(0), "before");
    EXPECT_EQ(c.text(1), kFirstLine);
    EXPECT_EQ(c.text(2), kSecondLine);
}

TEST(BuiltInGuide, TheFirstFrameIsTheGuidesOpeningAsTheViewerDrawsIt) {
    const ShownDocument guide = testing::builtInGuide();
    const auto headless = testing::runHeadless(guide, {});
    const TextScreen& first = headless->screenBefore(0);
    EXPECT_NE(testing::rowText(first, 0).find(SELFDOC_GUIDE_TITLE), std::string::npos);
    EXPECT_EQ(testing::rowText(first, 24, 0, 36), "Esc=Quit,T=Print,F=Find,C=Cont,Keys=");
    EXPECT_EQ(testing::rowText(first, 24, 63, 79), "Row=0001,Col=001");

    TmuxSession tmux(guide.program, 80, 25, kTrueColour);
    EXPECT_EQ(tmux.waitForScreen(first, ColourDepth::TrueColour), "");
    // The window holds the guide's first 23 lines, as a pipe gets them too.
    const std::vector<std::string> lines = testing::plainLines(guide.command);
    ASSERT_GE(lines.size(), 23u);
    const PaneCapture c = tmux.capture();
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(c.text(row), testing::firstColumns(lines[row - 1])) << "row " << row;
    }
}

}  // namespace
}  // namespace selfdoc
