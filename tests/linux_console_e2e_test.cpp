// The Linux console itself, booted in QEMU (support/linux_console_session.h): the screen
// after every key of a script, read back from VGA text memory, is the headless viewer's, in
// the console's UTF-8 mode and in its 8-bit mode. Neither the locale nor anything else in
// the environment tells the two apart; the console is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp437.h"
#include "support/end_to_end.h"
#include "support/family_document.h"
#include "support/linux_console_session.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;

// The family document in UTF-8, for the packer.
std::vector<std::string> consoleDocument() {
    std::vector<std::string> lines;
    for (const std::string& stored : testing::familyDocument()) {
        std::string line;
        for (const char c : stored) {
            line += cp437::utf8Glyph(static_cast<std::uint8_t>(c));
        }
        lines.push_back(line);
    }
    return lines;
}

// The family script as tmux names its keys.
std::vector<KeyStroke> consoleScript() {
    const KeyStroke named[] = {
        {"Down", testing::kDown},   {"Up", testing::kUp},       {"PageDown", testing::kPgDn},
        {"PageUp", testing::kPgUp}, {"Home", testing::kHome},   {"End", testing::kEnd},
        {"Left", testing::kLeft},   {"Right", testing::kRight},
    };
    std::vector<KeyStroke> strokes;
    for (const KeyEvent key : testing::kFamilyScript) {
        for (const KeyStroke& stroke : named) {
            if (stroke.key == key) {
                strokes.push_back(stroke);
            }
        }
    }
    return strokes;
}

struct ConsoleMode {
    const char* name;
    std::vector<std::string> kernelArguments;  // the program's environment among them
    GlyphSet glyphs;                           // what the screen must show
};

const ConsoleMode kModes[] = {
    // A locale that says the console is not UTF-8, where it is.
    {"Utf8ModeUnderLangC", {"LANG=C"}, GlyphSet::Utf8},
    // One that says it is, where it shows each byte: line drawing by the DEC set.
    {"EightBitModeUnderAUtf8Locale", {"vt.default_utf8=0", "LANG=C.UTF-8"}, GlyphSet::DecGraphics},
};

class LinuxConsole : public ::testing::TestWithParam<ConsoleMode> {};

TEST_P(LinuxConsole, EveryKeyShowsTheHeadlessScreen) {
    if (const std::string why = testing::LinuxConsoleSession::unavailable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string& target = testing::endToEndTarget().name;
    if (!target.empty() && target != "linux-x86_64") {
        GTEST_SKIP() << "the console boots x86-64 programs only";
    }
#if !defined(__x86_64__)
    GTEST_SKIP() << "the console boots x86-64 programs only";
#endif
    const testing::TempDir dir;
    const testing::ShownDocument document = testing::packTestDocument(dir, consoleDocument());
    const std::vector<KeyStroke> script = consoleScript();
    ASSERT_EQ(script.size(), testing::kFamilyScript.size());
    const auto headless = testing::runHeadless(document, testing::keysOf(script));
    testing::LinuxConsoleSession console(document.command.back(), GetParam().kernelArguments);
    EXPECT_EQ(testing::compareEachKey(console, *headless, script,
                                      {ColourDepth::Sixteen, GetParam().glyphs}),
              "");
    // The console has no alternate screen: leaving clears it, and what the shell prints next
    // stands at the top of an empty screen in the default colours.
    console.sendKeys({"Escape"});
    ASSERT_TRUE(console.waitForText("status=0"));
    const testing::PaneCapture left = console.capture();
    for (int row = 0; row < left.rows; ++row) {
        EXPECT_EQ(left.text(row), row == 0 ? "status=0" : "") << "row " << row;
        for (const testing::ModelCell& cell : left.cells[row]) {
            EXPECT_EQ(cell.background, 0) << "row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LinuxConsole, ::testing::ValuesIn(kModes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
