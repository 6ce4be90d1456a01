// What a reader's machine must have to run a packed program: nothing but a Linux kernel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/document_image.h"
#include "image/plain_text.h"
#include "pack/image_builder.h"
#include "support/end_to_end.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/tmux_driver.h"

namespace selfdoc {
namespace {

std::vector<std::string> listedTargets() {
    const std::string listed = testing::runProcess({SELFDOC_PACK_PATH, "--list-targets"}).output;
    std::vector<std::string> targets;
    for (std::size_t from = 0, end; (end = listed.find('\n', from)) != std::string::npos;
         from = end + 1) {
        targets.push_back(listed.substr(from, end - from));
    }
    return targets;
}

// The guide's text as the viewer writes it to a pipe, made here by the normal build.
std::string guidePlainText() {
    const auto guide = testing::builtInGuide();
    const auto image = buildImage(guide.storedText);
    return plainText(DocumentImage(std::get<std::vector<std::uint8_t>>(image)));
}

TEST(PackedProgram, EveryTargetsProgramIsStaticWithoutALoaderOrSharedLibraries) {
    const testing::TempDir dir;
    testing::writeText(dir / "doc.txt", "one line\n");
    const auto targets = listedTargets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        if (target.rfind("windows-", 0) == 0 || target == "dos") {
            continue;  // a PE or MZ program: checked in pe_stub_test.cpp and mz_stub_test.cpp
        }
        SCOPED_TRACE(target);
        const std::string program = (dir / target).string();
        ASSERT_EQ(testing::runProcess({SELFDOC_PACK_PATH, "--target", target, "-o", program,
                                       (dir / "doc.txt").string()})
                      .status,
                  0);
        const auto segments = testing::runProcess({"readelf", "-lW", program});
        ASSERT_EQ(segments.status, 0);
        EXPECT_NE(segments.output.find("Elf file type is EXEC"), std::string::npos)
            << segments.output;
        EXPECT_EQ(segments.output.find("INTERP"), std::string::npos) << segments.output;
        EXPECT_EQ(segments.output.find("DYNAMIC"), std::string::npos) << segments.output;
    }
}

// A root that holds the program and nothing else: no loader, no C library, no /dev, no
// terminfo, no locale files.
class InABareRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "chroot needs root";
        }
        std::filesystem::copy_file(SELFDOC_VIEWER_PATH, root_ / "selfdoc");
    }

    testing::TempDir root_;
};

TEST_F(InABareRoot, APipeGetsTheDocumentAsText) {
    const auto run = testing::runProcess({"chroot", root_.path().string(), "/selfdoc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, guidePlainText());
}

TEST_F(InABareRoot, TheFirstScreenIsTheHeadlessViewers) {
    const auto guide = testing::builtInGuide();
    const auto headless = testing::runHeadless(guide, {});
    testing::TmuxSession tmux("chroot " + root_.path().string() + " /selfdoc", 80, 25,
                              testing::kTrueColour);
    EXPECT_EQ(tmux.waitForScreen(headless->screenBefore(0), ColourDepth::TrueColour), "");
}

}  // namespace
}  // namespace selfdoc
