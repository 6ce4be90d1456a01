// End-to-end tests against the headless viewer: a document written in the test is packed by
// selfdoc-pack into a program of its own, which runs in tmux; the same stored text and title
// run in the headless viewer with the same keys, and the terminal must show, cell by cell,
// what the headless screen holds after each key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/dosbox_session.h"
#include "support/program_target.h"
#include "support/temp_dir.h"
#include "support/tmux_driver.h"
#include "support/viewer_fixture.h"
#include "terminal/presenter.h"

namespace selfdoc::testing {

// A program to run and what it was packed from, as the viewer holds it.
struct ShownDocument {
    std::string program;                    // the command line that runs it, for a shell
    std::vector<std::uint8_t> storedText;   // code page 437, every line ended by CR LF
    std::vector<std::uint8_t> titleBytes;   // the 80 stored title bytes
    std::vector<std::string> command;       // the same command as arguments
    ProgramTarget target = nativeTarget();  // what `command` runs it as
};

// The target the end-to-end programs are packed for: SELFDOC_E2E_TARGET names it (ctest runs
// the end-to-end tests once more for each target the build can run, tests/CMakeLists.txt),
// else the packer's default. A program of another architecture runs under its user-mode
// emulator, qemu-ARCH-static.
struct EndToEndTarget {
    std::string name;                 // empty: the packer's default
    std::vector<std::string> runner;  // what the program's path follows on a command line
};
const EndToEndTarget& endToEndTarget();

// SELFDOC_E2E_HOST=screen: the Linux and Windows programs run inside GNU screen (its compiled
// defaults, in UTF-8) in the tmux pane, so that the pane shows what screen makes of them.
// There TERM is screen, so they send sixteen colours whatever a test tells them.
bool insideGnuScreen();
// SELFDOC_E2E_HOST: where startInPane runs the programs ("screen", "xtermjs", "xterm",
// "console"; empty: tmux). With "xtermjs" the Linux programs run in xterm.js
// (support/xtermjs_session.h) instead, with "xterm" in xterm on Xvfb
// (support/xterm_session.h), with "console" on the Linux console in QEMU
// (support/linux_console_session.h), 80 x 25 only, where TERM is linux and they send
// sixteen colours whatever a test tells them.
std::string_view e2eHost();

// Writes `lines` (UTF-8, each ended by LF) to a file in `dir` and packs it with selfdoc-pack
// and `title` into a program in `dir`: for `target` when that is the Windows or the DOS
// program (kDosProgram), else for endToEndTarget(). Throws when the packer refuses it.
ShownDocument packTestDocument(const TempDir& dir, const std::vector<std::string>& lines,
                               const std::string& title = "Test document",
                               const ProgramTarget& target = nativeTarget());

// `document`'s program started in a pane of `columns` x `rows` as its target runs it; a DOS
// program in DOSBox, whose screen is always 80 x 25.
std::unique_ptr<ProgramSession> startInPane(const ShownDocument& document, int columns, int rows);

// The DOS program's name in C:\.
inline constexpr const char* kDosProgram = "DOC.EXE";
// `document`'s DOS program in DOSBox, run by `commands` (AUTOEXEC lines; by default its
// name alone), with `files` beside it in C:\.
std::unique_ptr<DosBoxSession> startInDosBox(
    const ShownDocument& document, const std::vector<std::string>& commands = {kDosProgram},
    const std::vector<DosFile>& files = {});

// The built-in guide (the selfdoc program of the build, or the guide packed the same way for
// endToEndTarget()) and its document and title converted as its build packed them.
ShownDocument builtInGuide();

// The headless viewer on `document`, run through `keys` (then Esc).
std::unique_ptr<ViewerRun> runHeadless(const ShownDocument& document,
                                       const std::vector<KeyEvent>& keys);

// One key: what tmux is told to send, and the key event the PC keyboard gives for it.
struct KeyStroke {
    std::string sent;  // a tmux key name ("Down", "F3", "Escape"), or text when `literal`
    KeyEvent key;
    bool literal = false;
};

// The keys that type `text` on a US keyboard.
std::vector<KeyStroke> typing(const std::string& text);
std::vector<KeyStroke> operator+(std::vector<KeyStroke> a, const std::vector<KeyStroke>& b);

void send(ProgramSession& session, const KeyStroke& stroke);

// Sends `strokes` one at a time and after each waits until the pane shows the headless
// screen after the same keys, placed with `hiddenRows` rows above the pane; before that,
// when `from` is 0, checks the first frame. Empty when it always did; else the first place
// where not, the keys up to it named, and what differed. `headless` must have been run on
// `strokes`' keys; `from` and `to` send only strokes [from, to) of them.
std::string compareEachKey(ProgramSession& session, const ViewerRun& headless,
                           const std::vector<KeyStroke>& strokes,
                           Rendering rendering = ColourDepth::TrueColour, int hiddenRows = 0,
                           std::size_t from = 0, std::size_t to = SIZE_MAX);

std::vector<KeyEvent> keysOf(const std::vector<KeyStroke>& strokes);

// The lines of the document the program `command` runs writes to a pipe: each as the viewer
// shows it from column 0, whole, in UTF-8.
std::vector<std::string> plainLines(const std::vector<std::string>& command);
// The first 80 glyphs of such a line, trailing blanks dropped, as PaneCapture::text gives.
std::string firstColumns(const std::string& line);

// The environment of a terminal that shows 24-bit colour.
inline const std::vector<std::string> kTrueColour{"COLORTERM=truecolor"};

}  // namespace selfdoc::testing
