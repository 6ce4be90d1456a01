// The console of a Windows program: a screen buffer of its own, made active while the viewer
// runs, so that the reader's console shows exactly what it showed before once the program
// ends; the input mode saved and restored; Ctrl+C read as a key, as a terminal gives it; and
// the other control events (Ctrl+Break, the window closed, logoff, shutdown) turned into the
// end of the program.
//
// enter() saves the input mode, sets it to unprocessed input (so that Ctrl+C is a key, not a
// control event) with window events (for resizes), makes a screen buffer the size of the
// window and makes it active. leave() makes the old buffer active again, restores the input
// mode and frees the buffer. A control event only sets an event that wakes the key wait;
// for a close the handler then waits (a few seconds at most, as Windows allows) until
// leave() is done, because the process ends when the handler returns. A Ctrl+C that comes as
// a control event all the same (a console that turns it into one whatever the mode) becomes
// the same key.
#pragma once

#include <windows.h>

#include "windows/console_host.h"

namespace selfdoc {

class Win32ConsoleHost : public ConsoleHost {
  public:
    // False when standard output is not a console (redirected to a file or a pipe).
    bool open();
    void enter();
    void leave();

    ConsoleSize windowSize() override;
    void writeCells(int top, int left, int rows, int columns, const ConsoleCell* cells) override;
    void setCursor(int row, int column) override;
    ConsoleEvent readEvent() override;

  private:
    void fitBuffer();

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;  // the reader's own screen buffer
    HANDLE buffer_ = INVALID_HANDLE_VALUE;  // ours
    DWORD savedInputMode_ = 0;
    bool entered_ = false;
};

}  // namespace selfdoc
