// The Linux console itself, booted in QEMU (support/linux_console_session.h): the screen
// after every key of a script, read back from VGA text memory, is the headless viewer's, in
// the console's UTF-8 mode and in its 8-bit mode. Neither the locale nor anything else in
// the environment tells the two apart; the console is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/linux_console_session.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;

// Long lines to move sideways on, bright and normal text, coloured blanks and box lines.
std::vector<std::string> consoleDocument() {
    std::vector<std::string> lines;
    for (int n = 0; n < 80; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        if (n % 3 == 0) {
            line += "~0Fbright~07 then normal ";
        }
        if (n % 4 == 1) {
            line += "~1F  blue  with blanks      ~07 ";
        }
        if (n % 5 == 2) {
            line +=
                "\u250C\u2500\u2500\u252C\u2500\u2500\u2510 \u2502 \u2514\u2500\u2534\u2500\u2518 "
                "\u2591\u2592\u2593 caf\u00E9 ";
        }
        if (n % 7 == 3) {
            line += "-- L0002 F. _`{|}~~ ";
        }
        for (int k = 0; k < n % 9; ++k) {
            line += "word" + std::to_string(k) + " and more text ";
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<KeyStroke> kScript{
    {"Down", testing::kDown},     {"Down", testing::kDown},   {"PageDown", testing::kPgDn},
    {"PageDown", testing::kPgDn}, {"Up", testing::kUp},       {"PageUp", testing::kPgUp},
    {"End", testing::kEnd},       {"PageUp", testing::kPgUp}, {"Up", testing::kUp},
    {"Right", testing::kRight},   {"Right", testing::kRight}, {"Left", testing::kLeft},
    {"Down", testing::kDown},     {"Home", testing::kHome},   {"PageDown", testing::kPgDn},
    {"Left", testing::kLeft}};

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
    const auto headless = testing::runHeadless(document, testing::keysOf(kScript));
    testing::LinuxConsoleSession console(document.command.back(), GetParam().kernelArguments);
    EXPECT_EQ(testing::compareEachKey(console, *headless, kScript,
                                      {ColourDepth::Sixteen, GetParam().glyphs}),
              "");
}

INSTANTIATE_TEST_SUITE_P(Modes, LinuxConsole, ::testing::ValuesIn(kModes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace selfdoc
