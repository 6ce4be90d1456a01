// Print in a real terminal: T, a file name typed into the prompt, Enter; the file then holds
// exactly the stored text, CR LF line ends and markup as written, and the screen went
// through what the headless viewer shows for the same keys.
#include <gtest/gtest.h>

#include <filesystem>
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
    const std::string file = (dir / "printed.txt").string();
    const std::string name = c.device != nullptr ? c.device : file;
    if (!c.before.empty()) {
        testing::writeText(file, c.before);
    }
    const std::vector<KeyStroke> keys = testing::typing("t") + testing::typing(name) +
                                        std::vector<KeyStroke>{{"Enter", testing::kEnter}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const testing::WorkingDirectory inDir(dir.path());  // where a NUL file would be made
    const auto tmux = testing::startInPane(document, 80, 25);
    ASSERT_EQ(
        testing::compareEachKey(*tmux, *headless, keys, target.rendering, 0, 0, keys.size() - 1),
        "");
    EXPECT_EQ(tmux->capture().text(5), "  ENTER: " + name);
    ASSERT_EQ(testing::compareEachKey(*tmux, *headless, keys, target.rendering, 0, keys.size() - 1),
              "");
    if (c.device != nullptr) {
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(dir / c.device));
        return;
    }
    // The redraw after the write is on the screen, so the file is closed.
    const auto bytes = testing::readBytes(file);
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

INSTANTIATE_TEST_SUITE_P(Files, PrintInTheTerminal,
                         ::testing::Combine(::testing::ValuesIn(kPrintCases),
                                            ::testing::ValuesIn(testing::endToEndTargets())),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    testing::targetCaseName(std::get<1>(param.param));
                         });

}  // namespace
}  // namespace selfdoc
