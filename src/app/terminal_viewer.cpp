/*
 * Chooses between the full-screen viewer and plain text: output that is no terminal, a profile
 * without full screen or a terminal that fails to open all end in emitPlainText, whose result is
 * the status.
 */
#include "app/terminal_viewer.h"

#include <unistd.h>

#include "terminal/plain_text_output.h"
#include "terminal/posix_files.h"
#include "terminal/terminal.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_profile.h"
#include "viewer/command_loop.h"

namespace selfdoc {

int showOnTerminal(const DocumentImage& image, const std::uint8_t* title,
                   std::string_view program) {
    const TerminalProfile profile = terminalProfile(processEnvironment());
    if (!::isatty(STDOUT_FILENO) || !profile.fullScreen) {
        return emitPlainText(image, program);
    }
    Terminal terminal;
    if (!terminal.open()) {
        return emitPlainText(image, program);
    }
    terminal.enter();
    TerminalConsole console(terminal, profile.colours, profile.glyphs, profile.sequences,
                            {.family = !profile.identified, .utf8Mode = profile.askUtf8Mode});
    // Whatever was printed to may have been the terminal itself.
    PosixFiles files(
        title, {[](void* c) { static_cast<TerminalConsole*>(c)->repaintInFull(); }, &console});
    Viewer viewer(image, title, console, files);
    runViewer(viewer);
    terminal.leave();
    // Comes after leave, so the terminal is already given back should this call end the process.
    endAsSignalled();
    return 0;
}

}  // namespace selfdoc
