/*
 * Describes each kind of program the end-to-end tests run and supplies the command, environment
 * and key bytes that suit it. A test asks unavailable() first: it looks for the packer's stub and
 * then for the emulator, so the other functions can count on both. The Wine functions share one
 * prefix, settled when a command's environment is first asked for.
 */
#include "support/program_target.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/dosbox_session.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace selfdoc::testing {
namespace {

// The first executable candidate wins, so the order of the list is the order of preference; an
// empty string means none was found.
std::string found(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return "";
}

// The search runs once per process. An empty result is kept too, and unavailable() turns it into a
// reason to skip.
std::string wineLoader() {
    static const std::string path = found({"/usr/lib/wine/wine64", "/usr/bin/wine64"});
    return path;
}

std::string wineServer() {
    static const std::string path =
        found({"/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver", "/usr/bin/wineserver"});
    return path;
}

// Matches a whole line of the listing. The newline put in front lets the first line match as well,
// and the one after the name keeps "dos" from matching a longer name that begins with it.
bool packerCarries(const std::string& name) {
    const std::string listed = runProcess({SELFDOC_PACK_PATH, "--list-targets"}).output;
    return ("\n" + listed).find("\n" + name + "\n") != std::string::npos;
}

std::vector<std::string> wineSettings(const std::string& prefix) {
    // Wine writes the console in the locale's character set: UTF-8, like the other terminal.
    return {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", "LANG=C.UTF-8"};
}

// A prefix of this process's own, booted on first use and removed at exit, for a test
// binary run without ctest's fixture.
class OwnPrefix {
  public:
    OwnPrefix() {
        runProcess({wineLoader(), "wineboot", "-i"}, wineSettings(dir_.path().string()));
    }
    // The body runs before dir_ is destroyed, so the Wine server is told to stop before its files
    // are removed.
    ~OwnPrefix() { runProcess({wineServer(), "-k"}, wineSettings(dir_.path().string())); }
    std::string path() const { return dir_.path().string(); }

  private:
    TempDir dir_;
};

// The shared prefix counts only once it holds system.reg, the registry file of a prefix that has
// been set up; otherwise this process boots its own, a single time, on the first call that gets
// here.
std::string winePrefix() {
    if (const char* shared = std::getenv("SELFDOC_WINEPREFIX");
        shared != nullptr && std::filesystem::exists(std::string(shared) + "/system.reg")) {
        return shared;
    }
    static const OwnPrefix own;
    return own.path();
}

#if defined(__aarch64__)
const ProgramTarget kNative{"linux-aarch64", false, {ColourDepth::TrueColour}};
#else
const ProgramTarget kNative{"linux-x86_64", false, {ColourDepth::TrueColour}};
#endif
const ProgramTarget kWindows{
    "windows-x86_64", true, {ColourDepth::Sixteen, GlyphSet::Utf8, ShownBy::WineConsole}};
const ProgramTarget kDos{"dos", false, {ColourDepth::Sixteen}, true};

}  // namespace

void PrintTo(const ProgramTarget& target, std::ostream* out) {
    *out << target.name;
}

std::vector<ProgramTarget> endToEndTargets() {
    return {kNative, kWindows, kDos};
}

std::vector<ProgramTarget> terminalTargets() {
    return {kNative, kWindows};
}

std::vector<ProgramTarget> windowsTargets() {
    return {kWindows};
}

std::vector<ProgramTarget> dosTargets() {
    return {kDos};
}

const ProgramTarget& nativeTarget() {
    return kNative;
}

std::string unavailable(const ProgramTarget& target) {
    if (!target.wine && !target.dos) {
        return "";
    }
    // With this variable set and not empty, only the native target runs; an empty value counts as
    // unset.
    if (const char* other = std::getenv("SELFDOC_E2E_TARGET"); other != nullptr && *other != 0) {
        return std::string(target.dos ? "the DOS" : "the Windows") +
               " program runs in the pass for the build machine's own";
    }
    if (target.dos) {
        if (!packerCarries(target.name)) {
            return "the packer carries no dos stub: this build has no DOS program to test";
        }
        return DosBoxSession::unavailable();
    }
    if (!packerCarries(target.name)) {
        return "the packer carries no " + target.name + " stub (no mingw-w64 compiler)";
    }
    if (wineLoader().empty() || wineServer().empty()) {
        return "wine64 is not installed";
    }
    return "";
}

std::vector<std::string> paneEnvironment(const ProgramTarget& target) {
    if (target.wine) {
        return wineSettings(winePrefix());
    }
    return {"COLORTERM=truecolor"};
}

std::vector<std::string> pipedCommand(const ProgramTarget& target, const std::string& program) {
    if (target.wine) {
        return {wineLoader(), program};
    }
    return {program};
}

std::vector<std::string> pipedEnvironment(const ProgramTarget& target) {
    return target.wine ? wineSettings(winePrefix()) : std::vector<std::string>{};
}

// ESC [ H and ESC [ F are the xterm forms; an empty list means that no key needs replacing.
std::vector<std::pair<std::string, std::string>> keyBytesFor(const ProgramTarget& target) {
    if (!target.wine) {
        return {};
    }
    return {{"Home", "\x1B[H"}, {"End", "\x1B[F"}};
}

std::string targetCaseName(const ProgramTarget& target) {
    if (target.dos) {
        return "Dos";
    }
    return target.wine ? "Windows" : "Linux";
}

}  // namespace selfdoc::testing
