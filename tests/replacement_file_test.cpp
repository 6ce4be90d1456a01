/*
 * Checks that a file is replaced whole or not at all. A replacement is opened beside its target
 * under a name of its own, written, and then closed either complete, which renames it over the
 * target, or incomplete, which drops it. Each test works in a fresh folder, and those that close a
 * replacement look at what is left there as well as at the answer.
 */
#include "base/replacement_file.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace selfdoc::testing {
namespace {

namespace fs = std::filesystem;

// Names with a leading dot are listed too, so a replacement left behind under the ".r-" prefix
// shows up.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string textOf(const fs::path& file) {
    const auto bytes = readBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Writes "new" to a replacement of `target` and closes it complete; answers what that answered.
int replaceWithNew(const std::string& target) {
    std::string name;
    const int fd = openReplacement(target, ".r-", 0644, name);
    if (fd < 0 || ::write(fd, "new", 3) != 3) {
        // Neither 0 nor an errno value, so a failed set-up cannot pass for an answer of
        // closeReplacement.
        return -1;
    }
    return closeReplacement(fd, name.c_str(), target.c_str(), true);
}

TEST(ReplacementFile, CommitPutsTheWholeFileInTheTargetsPlace) {
    TempDir dir;
    writeText(dir / "doc", "old text");
    EXPECT_EQ(replaceWithNew((dir / "doc").string()), 0);
    EXPECT_EQ(textOf(dir / "doc"), "new");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"doc"});
}

TEST(ReplacementFile, ACommitThatCannotRenameLeavesTheTargetAndRemovesTheReplacement) {
    TempDir dir;
    // A file cannot be renamed over a folder, which makes the commit fail with EISDIR after the
    // writing has gone well.
    fs::create_directory(dir / "doc");
    writeText(dir / "doc" / "inside", "kept");
    EXPECT_EQ(replaceWithNew((dir / "doc").string()), EISDIR);
    EXPECT_EQ(textOf(dir / "doc" / "inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"doc"});
}

TEST(ReplacementFile, ClosedIncompleteItLeavesTheTargetAsItWas) {
    TempDir dir;
    writeText(dir / "doc", "old text");
    const std::string target = (dir / "doc").string();
    std::string name;
    const int fd = openReplacement(target, ".r-", 0644, name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    // Dropping the replacement on request is no failure, hence 0.
    EXPECT_EQ(closeReplacement(fd, name.c_str(), target.c_str(), false), 0);
    EXPECT_EQ(textOf(dir / "doc"), "old text");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"doc"});
}

TEST(ReplacementFile, TakenNamesArePassedOver) {
    TempDir dir;
    const std::string target = (dir / "doc").string();
    // The names run on by one serial at a time: the next two are made taken.
    const std::string last = replacementName(target, ".r-");
    // The last dash, since the prefix and perhaps the folder contain others. A name ending in
    // ".r-4321-7" gives the serial 7 and a stem ending in ".r-4321-".
    const std::size_t dash = last.rfind('-');
    const unsigned serial = static_cast<unsigned>(std::stoul(last.substr(dash + 1)));
    const std::string stem = last.substr(0, dash + 1);
    writeText(stem + std::to_string(serial + 1), "taken");
    writeText(stem + std::to_string(serial + 2), "taken");
    EXPECT_EQ(stem, (dir / ".r-").string() + std::to_string(::getpid()) + "-");

    std::string name;
    const int fd = openReplacement(target, ".r-", 0644, name);
    ASSERT_GE(fd, 0);
    // With 7 as the last serial given out, 8 and 9 are taken and 10 is the first free one.
    EXPECT_EQ(name, stem + std::to_string(serial + 3));
    closeReplacement(fd, name.c_str(), target.c_str(), false);
    // Passing over a name must not open or empty the file that has it.
    EXPECT_EQ(textOf(stem + std::to_string(serial + 1)), "taken");
    EXPECT_EQ(textOf(stem + std::to_string(serial + 2)), "taken");
}

TEST(ReplacementFile, NoFolderNoReplacement) {
    TempDir dir;
    std::string name;
    // Cleared first, so that ENOENT can only come from the call.
    errno = 0;
    EXPECT_EQ(openReplacement((dir / "missing" / "doc").string(), ".r-", 0644, name), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace selfdoc::testing
