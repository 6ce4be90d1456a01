// What only the DOS program has to show, in DOSBox: its memory. A document at the limits
// lies above the program's first 64 KB and must still be shown and printed whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/dosbox_session.h"
#include "support/end_to_end.h"
#include "support/program_target.h"

namespace selfdoc {
namespace {

using testing::KeyStroke;

const testing::ProgramTarget& dosTarget() {
    static const testing::ProgramTarget target = [] {
        for (const auto& t : testing::endToEndTargets()) {
            if (t.dos) {
                return t;
            }
        }
        return testing::ProgramTarget{};
    }();
    return target;
}

class DosProgramInDosBox : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!dosTarget().dos) {
            GTEST_SKIP() << "no DOS target";
        }
        if (const std::string why = testing::unavailable(dosTarget()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    testing::TempDir dir_;
};

// Over 65,400 bytes of text in about 18,700 lines of up to three random letters, so that the packed
// image hardly shrinks: DOS loads more than 64 KB, and the image and its index reach past the
// first 64 KB of the program's memory.
std::vector<std::string> documentAtTheLimits() {
    std::mt19937 random(5);
    std::vector<std::string> lines;
    std::size_t stored = 0;
    while (stored + 6 + 20 < 65535) {
        std::string line(random() % 4, ' ');
        for (char& c : line) {
            c = static_cast<char>('a' + random() % 26);
        }
        stored += line.size() + 2;
        lines.push_back(line);
    }
    lines.push_back("LAST");
    return lines;
}

TEST_F(DosProgramInDosBox, ADocumentAtTheLimitsShowsItsEndAndPrintsWholeDos) {
    const testing::ShownDocument document =
        testing::packTestDocument(dir_, documentAtTheLimits(), "At the limits", dosTarget());
    ASSERT_GT(document.storedText.size(), 65400u);
    ASSERT_GT(std::filesystem::file_size(document.command.back()), 65536u);
    const std::vector<KeyStroke> keys = std::vector<KeyStroke>{{"End", testing::kEnd}} +
                                        testing::typing("t") + testing::typing("ALL.TXT") +
                                        std::vector<KeyStroke>{{"Enter", testing::kEnter}};
    const auto headless = testing::runHeadless(document, testing::keysOf(keys));
    const auto dos = testing::startInDosBox(document);
    ASSERT_EQ(testing::compareEachKey(*dos, *headless, keys, dosTarget().rendering), "");
    const auto printed = dos->readFile("ALL.TXT").value_or(std::vector<std::uint8_t>{});
    EXPECT_EQ(printed, document.storedText);
}

}  // namespace
}  // namespace selfdoc
