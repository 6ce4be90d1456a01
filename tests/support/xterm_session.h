// A program in a real xterm on a virtual X display (Xvfb): keys sent to its window with
// xdotool (xterm told to accept sent events), the screen read back with xterm's
// print-immediate() action (bound to Meta+P), which writes every cell's glyph with its SGR
// (printModeImmediate 2) to a file; the file is read as a terminal would show it. xterm does
// not print the cursor, so the cursor is not compared.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_driver.h"

namespace selfdoc::testing {

// Why xterm cannot run here (no xterm, Xvfb or xdotool); empty if it can.
std::string xtermUnavailable();

class XtermSession : public ProgramSession {
  public:
    // Starts `command` (run by sh) in an xterm of `columns` x `rows` with `environment`
    // ("NAME=value") over no locale variables, NO_COLOR, COLORTERM, TMUX or STY; xterm sets
    // TERM=xterm and XTERM_VERSION itself.
    XtermSession(const std::string& command, int columns, int rows,
                 const std::vector<std::string>& environment = {});
    ~XtermSession() override;
    XtermSession(const XtermSession&) = delete;
    XtermSession& operator=(const XtermSession&) = delete;

    void sendKeys(const std::vector<std::string>& keys) override;
    void sendText(std::string_view text) override;
    PaneCapture capture() override;
    std::string waitForScreen(const TextScreen& screen, Rendering rendering, int hiddenRows = 0,
                              std::chrono::milliseconds limit = kWaitLimit) override;

  private:
    void xdotool(const std::vector<std::string>& arguments);

    int rows_;
    int columns_;
    TempDir dir_;
    std::string display_;
    std::string window_;
    pid_t server_ = -1;
    pid_t xterm_ = -1;
};

}  // namespace selfdoc::testing
