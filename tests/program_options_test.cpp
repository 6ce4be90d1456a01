// The packed program's command line: which argument does what, and what --help and
// --version say, from the program as packed.
#include "image/program_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8_encoder.h"
#include "pc/cp437.h"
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

// The packed program of each target, asked with one more argument.
class PackedProgramOptions : public ::testing::TestWithParam<testing::ProgramTarget> {
  protected:
    // Packed once the target is known to be there: a packer without its stub refuses.
    void SetUp() override {
        if (const std::string why = testing::unavailable(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        document_ = testing::packTestDocument(dir_, {"first line, café", "second ~1Fline~07"},
                                              "Notes about é", GetParam());
    }

    testing::ProcessResult run(const std::string& argument) const {
        if (GetParam().dos) {
            return runInDosBox(argument);
        }
        std::vector<std::string> command = document_.command;
        command.push_back(argument);
        return testing::runProcess(command, testing::pipedEnvironment(GetParam()));
    }

    // The DOS program with its output redirected to a file, which DOS's text (code page 437,
    // CR LF) comes back from as UTF-8 with LF, as a pipe gets it on the other targets.
    testing::ProcessResult runInDosBox(const std::string& argument) const {
        const auto dos = testing::startInDosBox(
            document_, {std::string(testing::kDosProgram) + " " + argument + " > OUT.TXT",
                        "@IF ERRORLEVEL 1 ECHO status=1", "@IF NOT ERRORLEVEL 1 ECHO status=0"});
        testing::ProcessResult result;
        if (!dos->waitForText("status=")) {
            return result;
        }
        result.status = dos->capture().contains("status=0") ? 0 : 1;
        for (const std::uint8_t byte :
             dos->readFile("OUT.TXT").value_or(std::vector<std::uint8_t>{})) {
            if (byte == '\n') {
                result.output += '\n';
            } else if (byte != '\r') {
                appendUtf8(result.output, cp437::codePoint(byte));
            }
        }
        return result;
    }

    // The name the program knows itself by: the path it was started as; under Wine, that
    // path as Wine gives it to a Windows program, on its drive Z:; on DOS, the name a reader
    // types, without folder and extension.
    std::string programName() const {
        if (GetParam().dos) {
            const std::string file = testing::kDosProgram;
            return file.substr(0, file.find('.'));
        }
        if (!GetParam().wine) {
            return document_.program;
        }
        std::string path = "Z:" + document_.command.back();
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    testing::TempDir dir_;
    testing::ShownDocument document_;
};

INSTANTIATE_TEST_SUITE_P(Targets, PackedProgramOptions,
                         ::testing::ValuesIn(testing::endToEndTargets()),
                         [](const auto& param) { return testing::targetCaseName(param.param); });

TEST_P(PackedProgramOptions, HelpSaysWhatTheProgramIsItsKeysAndHowToSaveTheText) {
    const testing::ProcessResult help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const std::string& wanted : std::vector<std::string>{
             "Usage: " + programName() + " [--help | --version | --text]\n",
             "self-displaying document", "\"Notes about é\"", "Esc, q, Ctrl+C", "PgDn, Space",
             "F1 ... F10", "h                 this help", programName() + " > notes.txt",
             GetParam().dos ? "--text      write the document as code page 437 text"
                            : "--text      write the document as plain UTF-8 text"}) {
        EXPECT_NE(help.output.find(wanted), std::string::npos) << wanted << "\n" << help.output;
    }
}

TEST_P(PackedProgramOptions, VersionIsTheSelfdocVersion) {
    const testing::ProcessResult version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, programName() + ": made with selfdoc " SELFDOC_VERSION "\n");
}

// In a terminal (on Windows, in the console Wine gives the terminal): --text writes the text
// as to a pipe, in UTF-8, and any other argument shows the viewer.
TEST_P(PackedProgramOptions, TextGoesToATerminalAsTextAndOtherArgumentsView) {
    if (GetParam().dos) {
        // On DOS's own screen, after the command line DOS echoed.
        {
            const auto dos =
                testing::startInDosBox(document_, {std::string(testing::kDosProgram) + " --text",
                                                   "@IF NOT ERRORLEVEL 1 ECHO status=0"});
            ASSERT_TRUE(dos->waitForText("status=0"));
            const testing::PaneCapture screen = dos->capture();
            EXPECT_TRUE(screen.contains("first line, café")) << screen.text(1);
            EXPECT_TRUE(screen.contains("second line")) << screen.text(2);
        }
        const auto dos = testing::startInDosBox(
            document_, {std::string(testing::kDosProgram) + " notes.txt -x"});
        EXPECT_TRUE(dos->waitForText("Row=0001,Col=001"));
        return;
    }
    const std::vector<std::string> environment = testing::paneEnvironment(GetParam());
    {
        testing::TmuxSession tmux("sh -c '" + document_.program +
                                      " --text; status=$?; echo; echo status=$status; sleep 600'",
                                  80, 25, environment);
        ASSERT_TRUE(tmux.waitForText("status=0"));
        const testing::PaneCapture pane = tmux.capture();
        EXPECT_FALSE(pane.alternateScreen);
        EXPECT_EQ(pane.text(0), "first line, café");
        EXPECT_EQ(pane.text(1), "second line");
    }
    testing::TmuxSession tmux(document_.program + " notes.txt -x", 80, 25, environment);
    EXPECT_TRUE(tmux.waitForText("Row=0001,Col=001"));
    if (!GetParam().wine) {
        EXPECT_TRUE(tmux.capture().alternateScreen);
    }
}

}  // namespace
}  // namespace selfdoc
