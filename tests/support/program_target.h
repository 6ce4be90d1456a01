// The programs the end-to-end tests run, one for each target selfdoc-pack writes that this
// machine can run: the build machine's own, the Windows program under Wine (wine64) in a
// prefix of its own, and the DOS program in DOSBox (support/dosbox_session.h). A case parametrised
// over them runs the same keys against each and compares the pane with the headless viewer in the
// way that target shows the screen.
//
// The Wine prefix is made once per test run: ctest's wine_prefix fixture makes it (the path
// in SELFDOC_WINEPREFIX) and removes it after; a test binary run by hand makes one of its own
// on first use and removes it at exit.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_model.h"

namespace selfdoc::testing {

struct ProgramTarget {
    std::string name;  // as --target names it
    bool wine = false;
    // How the pane shows the screen: the Linux program is told 24-bit colour; Wine's console
    // sends sixteen colours in its own way.
    Rendering rendering{ColourDepth::TrueColour};
    bool dos = false;  // runs in DOSBox, not in a terminal
};

void PrintTo(const ProgramTarget& target, std::ostream* out);

// Every target the end-to-end cases run against, the build machine's own first.
std::vector<ProgramTarget> endToEndTargets();
// Those of them whose program runs in a terminal (all but DOS's), and each alone: a case
// that means nothing on a target is not made for it.
std::vector<ProgramTarget> terminalTargets();
std::vector<ProgramTarget> windowsTargets();
std::vector<ProgramTarget> dosTargets();
const ProgramTarget& nativeTarget();

// Why `target`'s programs cannot run here (GTEST_SKIP's reason); empty when they can.
std::string unavailable(const ProgramTarget& target);

// The arguments that run the Windows `program` (under Wine); the settings a pane running a
// program of `target` gets, and those a program of it needs with its output in a pipe.
std::vector<std::string> pipedCommand(const ProgramTarget& target, const std::string& program);
std::vector<std::string> paneEnvironment(const ProgramTarget& target);
std::vector<std::string> pipedEnvironment(const ProgramTarget& target);

// Keys whose form tmux sends the target's program does not read, by tmux's name, with the
// bytes to send instead: Wine's console reads Home and End only in their xterm forms.
std::vector<std::pair<std::string, std::string>> keyBytesFor(const ProgramTarget& target);

// The name of a test case parametrised over a target: "Linux", "Windows" or "Dos".
std::string targetCaseName(const ProgramTarget& target);

}  // namespace selfdoc::testing
