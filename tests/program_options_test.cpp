// The packed program's command line: which argument does what, and what --help and
// --version say, from the program as packed.
#include "terminal/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/process.h"

namespace selfdoc {
namespace {

TEST(ProgramMode, OnlyItsOwnOptionsChangeWhatTheProgramDoes) {
    const struct {
        std::vector<const char*> argv;
        ProgramMode mode;
    } cases[] = {
        {{"notes"}, ProgramMode::View},
        {{"notes", "--help"}, ProgramMode::Help},
        {{"notes", "--version"}, ProgramMode::Version},
        {{"notes", "--text"}, ProgramMode::Text},
        {{"notes", "file.txt"}, ProgramMode::View},
        {{"notes", "-h"}, ProgramMode::View},
        {{"notes", "--Help"}, ProgramMode::View},
        {{"notes", "--text=yes"}, ProgramMode::View},
        {{"notes", "x", "--text"}, ProgramMode::Text},
        {{"notes", "--text", "--version"}, ProgramMode::Version},
        {{"notes", "--version", "--help"}, ProgramMode::Help},
        {{}, ProgramMode::View},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.argv) {
            shown += std::string(a) + " ";
        }
        EXPECT_EQ(programMode(static_cast<int>(c.argv.size()), c.argv.data()), c.mode) << shown;
    }
}

class PackedProgramOptions : public ::testing::Test {
  protected:
    testing::TempDir dir_;
    testing::ShownDocument document_ =
        testing::packTestDocument(dir_, {"first line", "second ~1Fline~07"}, "Notes about é");
};

TEST_F(PackedProgramOptions, HelpSaysWhatTheProgramIsItsKeysAndHowToSaveTheText) {
    const testing::ProcessResult help = testing::runProcess({document_.program, "--help"});
    EXPECT_EQ(help.status, 0);
    for (const std::string& wanted : std::vector<std::string>{
             "Usage: " + document_.program + " [--help | --version | --text]",
             "self-displaying document", "\"Notes about é\"", "Esc, q, Ctrl+C",
             "PgUp, PgDn, b, Space", "F1 ... F10", document_.program + " > notes.txt", "--text"}) {
        EXPECT_NE(help.output.find(wanted), std::string::npos) << wanted << "\n" << help.output;
    }
}

TEST_F(PackedProgramOptions, VersionIsTheSelfdocVersion) {
    const testing::ProcessResult version = testing::runProcess({document_.program, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, document_.program + ": made with selfdoc " SELFDOC_VERSION "\n");
}

// In a terminal: --text writes the text as to a pipe, any other argument shows the viewer.
TEST_F(PackedProgramOptions, TextGoesToATerminalAsTextAndOtherArgumentsView) {
    {
        testing::TmuxSession tmux(
            "sh -c '" + document_.program + " --text; echo status=$?; sleep 600'", 80, 25);
        ASSERT_TRUE(tmux.waitForText("status=0"));
        const testing::PaneCapture pane = tmux.capture();
        EXPECT_FALSE(pane.alternateScreen);
        EXPECT_EQ(pane.text(0), "first line");
        EXPECT_EQ(pane.text(1), "second line");
    }
    testing::TmuxSession tmux(document_.program + " notes.txt -x", 80, 25);
    EXPECT_TRUE(tmux.waitForText("Row=0001,Col=001"));
    EXPECT_TRUE(tmux.capture().alternateScreen);
}

}  // namespace
}  // namespace selfdoc
