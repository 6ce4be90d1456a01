// A program in xterm.js, the emulator of VS Code's integrated terminal and of many web
// terminals, run headless in Node (tests/xtermjs/host.mjs, @xterm/headless as the ctest
// fixture xtermjs_npm installs it): keys as xterm.js sends them, the screen read back cell by
// cell from its buffer, and xterm.js's answers to queries given to the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/tmux_driver.h"

namespace selfdoc::testing {

// Why xterm.js cannot run here (no node, or @xterm/headless not installed); empty if it can.
std::string xtermJsUnavailable();

class XtermJsSession : public ProgramSession {
  public:
    // Starts `command` (run by sh) on a terminal of `columns` x `rows` with `environment`
    // ("NAME=value") over what VS Code sets: TERM=xterm-256color, COLORTERM=truecolor and
    // TERM_PROGRAM=vscode, no locale variables, no TMUX or STY.
    XtermJsSession(const std::string& command, int columns, int rows,
                   const std::vector<std::string>& environment = {});
    ~XtermJsSession() override;
    XtermJsSession(const XtermJsSession&) = delete;
    XtermJsSession& operator=(const XtermJsSession&) = delete;

    void sendKeys(const std::vector<std::string>& keys) override;
    void sendText(std::string_view text) override;
    void sendBytes(std::string_view bytes);
    PaneCapture capture() override;
    std::string waitForScreen(const TextScreen& screen, Rendering rendering, int hiddenRows = 0,
                              std::chrono::milliseconds limit = kWaitLimit) override;

  private:
    std::string readLine();

    int rows_;
    int columns_;
    pid_t host_ = -1;
    int toHost_ = -1;
    int fromHost_ = -1;
    std::string buffered_;  // read from the host, not yet a whole line
};

}  // namespace selfdoc::testing
