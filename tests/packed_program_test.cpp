// What a reader's machine must have to run a packed program: the C library and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> neededLibraries(const std::string& program) {
    std::vector<std::string> needed;
    const std::string command = "readelf -d '" + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return needed;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        const auto open = text.find("Shared library: [");
        if (text.find("(NEEDED)") != std::string::npos && open != std::string::npos) {
            const auto start = open + 17;
            needed.push_back(text.substr(start, text.find(']', start) - start));
        }
    }
    pclose(pipe);
    return needed;
}

TEST(PackedProgram, NeedsNoSharedLibraryButTheCLibrary) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build links the sanitizer runtimes into every program";
#endif
    // The C library comes as libc.so.6 and the dynamic loader it ships.
    const std::vector<std::string> needed = neededLibraries(SELFDOC_VIEWER_PATH);
    ASSERT_FALSE(needed.empty()) << "readelf found no dynamic section";
    for (const std::string& library : needed) {
        EXPECT_TRUE(library == "libc.so.6" || library.starts_with("ld-linux")) << library;
    }
}

}  // namespace
