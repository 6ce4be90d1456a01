/*
 * Checks the print command by feeding scripted keys to a viewer and comparing the bytes sent out,
 * the cells on screen and the calls made to the file services. Most tests go through ViewerRun,
 * where screenBefore(n) is the screen when key n, counted from 0, is about to be read, so the
 * indexes follow from counting the script. These use recorded file services whose outcomes are set
 * before the run. The last group swaps in PosixFiles and reads real files back from a temporary
 * directory.
 */
#include "viewer/print_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/scripted_console.h"
#include "support/temp_dir.h"
#include "support/viewer_fixture.h"
#include "terminal/posix_files.h"

namespace selfdoc::testing {
namespace {

// Opens in 0x1F, so the prompt shows the window's attribute rather than a default one.
const std::vector<std::uint8_t> kText = storedText({"~1Fone ~~ two", "~#1three", "four"});

// Joins typed strings and single keys into one script. A braced part such as {kEnter} becomes a
// one-element vector, so both kinds can stand side by side in a call.
std::vector<KeyEvent> keys(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// n must not be negative: it would convert to a huge size and the string constructor would throw.
// Callers that pad to 80 columns therefore need a text of at most 80.
std::string blanks(int n) {
    return std::string(n, ' ');
}

// Compares characters and attributes row by row, but not the cursor. The checks are EXPECT, so one
// run reports every row that differs.
void expectSameCells(const TextScreen& a, const TextScreen& b) {
    for (int row = 0; row < kScreenRows; ++row) {
        EXPECT_EQ(rowText(a, row), rowText(b, row)) << "row " << row;
        EXPECT_EQ(rowAttributes(a, row), rowAttributes(b, row)) << "row " << row;
    }
}

// Keeps every byte written by teletype, as the PC's screen receives them.
class TeletypeRecorder : public ScriptedConsole {
  public:
    using ScriptedConsole::ScriptedConsole;
    // Records first, then passes the character on, so the scripted console still handles it as it
    // would without the recorder.
    void teletype(std::uint8_t character) override {
        written += static_cast<char>(character);
        ScriptedConsole::teletype(character);
    }
    std::string written;
};

// The prompt goes out byte for byte up to its end mark, and the mark itself does not.
TEST(PrintDocument, PromptIsWrittenUpToItsEndMark) {
    const std::vector<std::uint8_t> bytes = layoutImage(kText);
    const DocumentImage image(bytes);
    // The prompt waits in its input field, so the script needs a key that ends it; Esc does so
    // without a file call.
    const std::vector<KeyEvent> script = {kEsc};
    TeletypeRecorder console(script);
    RecordingFiles files;
    const std::uint8_t title[kTitleLength] = {};
    Viewer viewer(image, title, console, files);
    printDocument(viewer);
    // One CR and two LFs follow the prompt line, which puts the field two rows below it: rows 3
    // and 5 in the next test.
    EXPECT_EQ(
        console.written,
        blanks(53) + "\r\n  If you want to print the file enter LPT1 or LPT2\r\n\n" + "  ENTER: ");
    EXPECT_TRUE(files.calls.empty());
}

// Rows 1 to 23 turn into the prompt's window, while rows 0 and 24 keep the text they had under the
// document.
TEST(PrintDocument, PromptAndFieldInTheWindowWithStatusRowKept) {
    ViewerRun run(kText, keys({typed("t"), {kEsc}}));
    run.run();
    const TextScreen& before = run.screenBefore(0);
    const TextScreen& prompt = run.screenBefore(1);  // editField waits for its first key

    EXPECT_EQ(rowText(prompt, 0), rowText(before, 0));
    EXPECT_EQ(rowText(prompt, 3),
              "  If you want to print the file enter LPT1 or LPT2" + blanks(30));
    EXPECT_EQ(rowText(prompt, 5), "  ENTER: " + blanks(71));
    const std::vector<std::uint8_t> promptRow(kScreenColumns, 0x1F);
    EXPECT_EQ(rowAttributes(prompt, 3), promptRow);
    std::vector<std::uint8_t> fieldRow(kScreenColumns, 0x1F);
    // The label "  ENTER: " takes columns 0 to 8, so the field is the 64 cells from column 9 to
    // 72, in reverse attribute 0x70. The cursor starts on its first cell.
    std::fill(fieldRow.begin() + 9, fieldRow.begin() + 73, 0x70);
    EXPECT_EQ(rowAttributes(prompt, 5), fieldRow);
    for (int row : {1, 2, 4, 6, 12, 23}) {
        EXPECT_EQ(rowText(prompt, row), blanks(80)) << "row " << row;
        EXPECT_EQ(rowAttributes(prompt, row), promptRow) << "row " << row;
    }
    EXPECT_EQ(rowText(prompt, 24), rowText(before, 24));
    EXPECT_EQ(rowAttributes(prompt, 24), rowAttributes(before, 24));
    EXPECT_EQ(prompt.cursor().row, 5);
    EXPECT_EQ(prompt.cursor().column, 9);
}

// The second prompt opens with the earlier name already in the field, yet the cursor is at the
// field's start, not after the name.
TEST(PrintDocument, NameTypedLastIsShownAgain) {
    ViewerRun run(kText, keys({typed("t"), typed("out.txt"), {kEnter}, typed("t"), {kEsc}}));
    run.run();
    // Keys: t, 7 characters, Enter, t; the next read is editField's first in the second prompt.
    const TextScreen& second = run.screenBefore(10);
    EXPECT_EQ(rowText(second, 5).substr(0, 20), "  ENTER: out.txt    ");
    EXPECT_EQ(second.cursor().column, 9);
}

struct NameCase {
    const char* label;
    std::vector<KeyEvent> answer;  // the keys typed into the field
    bool createSucceeds;
    bool openSucceeds;
    // The exact log expected from the recording files, in order. Empty means that no file service
    // may be called.
    std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; otherwise it would dump
// the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class PrintDocumentAnswer : public ::testing::TestWithParam<NameCase> {};

TEST_P(PrintDocumentAnswer, CallsTheFileServicesInOrder) {
    const NameCase& c = GetParam();
    ViewerRun run(kText, keys({typed("t"), c.answer}));
    run.files().createSucceeds = c.createSucceeds;
    run.files().openSucceeds = c.openSucceeds;
    run.run();
    EXPECT_EQ(run.files().calls, c.calls);
    // A log ending in "close" marks the cases that got as far as writing. In the others it ends at
    // "open" or is empty, and no byte may have been written.
    const bool wrote = !c.calls.empty() && c.calls.back() == "close";
    EXPECT_EQ(run.files().written, wrote ? kText : std::vector<std::uint8_t>{});
}

// Uses kText while namespace-scope constants are initialised, so it must stay below kText in this
// file.
const std::string kWrite = "write " + std::to_string(kText.size());

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores. In NameTakenAsTyped the log has two spaces after "create": one is the log's
// own, the other was typed, which shows that names are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDocumentAnswer,
    ::testing::Values(
        NameCase{"NewName",
                 keys({typed("out.txt"), {kEnter}}),
                 true,
                 true,
                 {"create out.txt", kWrite, "close"}},
        NameCase{"CreateFailsOpenWritesOver",
                 keys({typed("old.txt"), {kEnter}}),
                 false,
                 true,
                 {"create old.txt", "open old.txt", kWrite, "close"}},
        NameCase{"NeitherCreateNorOpen",
                 keys({typed("gone"), {kEnter}}),
                 false,
                 false,
                 {"create gone", "open gone"}},
        NameCase{"EmptyNameIsTriedAndFails", {kEnter}, false, false, {"create ", "open "}},
        NameCase{"NameTakenAsTyped",
                 keys({typed(" Lpt1: "), {kEnter}}),
                 true,
                 true,
                 {"create  Lpt1: ", kWrite, "close"}},
        NameCase{"EscWritesNothing", keys({typed("out.txt"), {kEsc}}), true, true, {}}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return param.param.label; });

struct FailureCase {
    const char* label;
    bool createSucceeds;
    bool openSucceeds;
    FileError writeError;
    FileError closeError;
    std::string statusRow;  // after the full redraw; empty: the usual status row
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.label;
}

class PrintDocumentFailure : public ::testing::TestWithParam<FailureCase> {};

// A failed create followed by a successful open counts as success. When several steps fail, the
// first reason is shown: the create's before the open's, the write's before the close's.
TEST_P(PrintDocumentFailure, StatusRowSaysWhatFailedUntilTheNextKey) {
    const FailureCase& c = GetParam();
    // t, the name, Enter; then Down, which redraws only the status row.
    ViewerRun run(kText, keys({typed("t"), typed("out.txt"), {kEnter, kDown}}));
    run.files().createSucceeds = c.createSucceeds;
    run.files().openSucceeds = c.openSucceeds;
    run.files().writeError = c.writeError;
    run.files().closeError = c.closeError;
    run.run();
    // t is key 0, the name keys 1 to 7, Enter key 8, so this is the screen when Down is about to
    // be read.
    const TextScreen& after = run.screenBefore(9);
    const std::string usual = rowText(run.screenBefore(0), 24);
    const std::string expected = c.statusRow.empty() ? usual : c.statusRow;
    // A failure text is padded to the full row: "Print to out.txt failed: Permission denied" has
    // 42 characters and gets 38 blanks. The usual row is already 80 wide and gets none.
    EXPECT_EQ(rowText(after, 24), expected + blanks(80 - static_cast<int>(expected.size())));
    EXPECT_EQ(rowAttributes(after, 24), rowAttributes(run.screenBefore(0), 24));
    EXPECT_EQ(after.cursor().row, 24);
    EXPECT_EQ(after.cursor().column, 79);
    // The window is the document's, as after any print.
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(rowText(after, row), rowText(run.screenBefore(0), row)) << "row " << row;
    }
    // The read after Down, for which the script has no key left. The message started in column 0,
    // so the first 36 columns show that it has gone.
    const std::string next = rowText(run.screenBefore(10), 24);
    EXPECT_EQ(next.substr(0, 36), usual.substr(0, 36));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDocumentFailure,
    ::testing::Values(
        FailureCase{"Written", true, true, FileError::None, FileError::None, ""},
        // The create's reason tells more than the open's "No such file".
        FailureCase{"NeitherCreateNorOpen", false, false, FileError::None, FileError::None,
                    "Print to out.txt failed: Permission denied"},
        FailureCase{"OpenAfterCreateFails", false, true, FileError::None, FileError::None, ""},
        FailureCase{"ShortWrite", true, true, FileError::NoSpace, FileError::None,
                    "Print to out.txt failed: No space left on device"},
        FailureCase{"WriteReasonBeforeClose", true, true, FileError::DeviceError,
                    FileError::TimedOut, "Print to out.txt failed: Input/output error"},
        FailureCase{"CloseFails", true, true, FileError::None, FileError::JobRefused,
                    "Print to out.txt failed: lp refused the job"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.label; });

// The name fills the whole field. With t and Enter the script has 66 keys, so index 66 is the
// first screen after the print.
TEST(PrintDocument, LongNameIsCutSoThatTheReasonShows) {
    const std::string name(64, 'n');
    ViewerRun run(kText, keys({typed("t"), typed(name), {kEnter}}));
    run.files().createSucceeds = false;
    run.files().openSucceeds = false;
    run.run();
    // 80 columns: "Print to ", 42 of the name, "...", " failed: Permission denied".
    EXPECT_EQ(rowText(run.screenBefore(66), 24),
              "Print to " + name.substr(0, 42) + "... failed: Permission denied");
}

TEST(PrintDocument, ViewIsUnchangedAndTheLoopRedrawsInFull) {
    // No t in this script: printDocument is called directly, without the command loop that would
    // read it.
    ViewerRun run(kText, keys({typed("out.txt"), {kEnter}}));
    ViewState& view = run.viewer().view;
    view.topLine = 1;
    view.columnOffset = 2;
    view.textAttribute = 0x2E;
    EXPECT_EQ(printDocument(run.viewer()), Reentry::FullRedraw);
    EXPECT_EQ(view.topLine, 1);
    EXPECT_EQ(view.columnOffset, 2);
    EXPECT_EQ(view.textAttribute, 0x2E);
    EXPECT_EQ(run.files().written, kText);
}

TEST(PrintDocument, FullRedrawAfterPrintShowsTheSameScreen) {
    ViewerRun run(kText, keys({typed("t"), typed("out.txt"), {kEnter}}));
    // Set before the run, so that screen 0 is already scrolled and can be compared with the one
    // after the print.
    run.viewer().view.columnOffset = 3;
    run.run();
    // Keys: t, 7 characters, Enter; then the command loop waits again.
    expectSameCells(run.screenBefore(9), run.screenBefore(0));
    EXPECT_EQ(rowText(run.screenBefore(9), 1).substr(0, 10), "one ~ two ");  // "~1F" skipped
}

// The whole command over the platform's file services: T, a name, Enter.
class PrintToFile : public ::testing::Test {
  protected:
    // Runs one print with a fresh viewer over the real file services. A relative name lands in the
    // fixture's directory, because cwd has made that the working directory.
    void print(const std::string& name) {
        const std::vector<KeyEvent> script = keys({typed(name), {kEnter}});
        ScriptedConsole console(script);
        std::vector<std::uint8_t> title(kTitleLength, 0);
        PosixFiles files(title.data());
        const std::vector<std::uint8_t> imageBytes = layoutImage(text);
        const DocumentImage image(imageBytes);
        Viewer viewer(image, title.data(), console, files);
        printDocument(viewer);
    }

    // Must be declared before cwd, which is initialised from its path. Members are destroyed in
    // reverse order, so cwd also goes first.
    TempDir dir;
    WorkingDirectory cwd{dir.path()};
    // Markup, CR LF, and bytes that are not ASCII, all as stored.
    std::vector<std::uint8_t> text =
        storedText({"~1F\xDB\xB0 ~~ ~#\x05", std::string_view("\0\xFF\x82", 3)});
};

// The second line of text begins with a NUL byte, kept by giving the string_view its length of 3.
// Output that stopped at a NUL would fail here.
TEST_F(PrintToFile, NewFileHoldsTheStoredText) {
    print("new.txt");
    EXPECT_EQ(readBytes(dir / "new.txt"), text);
}

// The old file is longer than the text, so any x left past the new end would show that it was
// overwritten without being cut.
TEST_F(PrintToFile, ExistingLongerFileIsReplaced) {
    writeText(dir / "old.txt", std::string(100, 'x'));
    print("old.txt");
    EXPECT_EQ(readBytes(dir / "old.txt"), text);
}

// Enter on the empty field still tries the empty name, as the recorded calls above show; here the
// real services must fail and leave no file behind.
TEST_F(PrintToFile, EmptyNameWritesNothing) {
    print("");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace selfdoc::testing
