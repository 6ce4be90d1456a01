// Runs a Linux x86_64 program on the real Linux console for end-to-end tests: QEMU
// (qemu-system-x86_64, emulated, with its standard VGA) boots Debian's kernel from /boot with
// an initramfs that holds the program and a static BusyBox, whose shell starts it on the
// console's first terminal as its controlling terminal and prints "status=N" after it;
// keys go in through QEMU's PS/2 keyboard, and the screen is read back from the VGA text memory at
// 0xB8000 through the monitor's `xp` (QMP's human-monitor-command). The kernel is told not
// to scroll the VGA's memory (no-scroll), so the screen always starts there, and not to
// print anything but emergencies. The VGA's cursor is not read: it is not compared.
//
// The console decodes UTF-8 by default; `vt.default_utf8=0` among the kernel arguments makes
// it show each byte as a character (its 8-bit mode). Kernel arguments of the form NAME=value
// that the kernel does not know are the program's environment, beside TERM=linux.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_driver.h"

namespace selfdoc::testing {

class LinuxConsoleSession : public ProgramSession {
  public:
    // Boots, starts `program` and waits until it has drawn. Throws std::runtime_error
    // when QEMU cannot start or nothing is drawn in time.
    explicit LinuxConsoleSession(const std::string& program,
                                 const std::vector<std::string>& kernelArguments = {});
    ~LinuxConsoleSession() override;
    LinuxConsoleSession(const LinuxConsoleSession&) = delete;
    LinuxConsoleSession& operator=(const LinuxConsoleSession&) = delete;

    // Why the console cannot run here (a test's skip reason); empty when it can.
    static std::string unavailable();

    // Keys by tmux's names ("Down", "PageUp", "Escape", "Enter", "F3", "BSpace", "C-c"), or
    // one character, as a US keyboard types them.
    void sendKeys(const std::vector<std::string>& names) override;
    void sendText(std::string_view text) override;

    // The 80 x 25 cells of VGA text memory, glyphs in Unicode (the VGA font is code page
    // 437) and colours as ANSI numbers; the cursor at -1.
    PaneCapture capture() override;
    // Polls until the cells show `screen`; the cursor is not compared.
    std::string waitForScreen(const TextScreen& screen, Rendering rendering, int hiddenRows = 0,
                              std::chrono::milliseconds limit = kWaitLimit) override;

  private:
    // Connects to the monitor and waits for the program's first screen.
    void connect();
    // A monitor command and its output.
    std::string monitor(const std::string& command);
    // One QMP command (JSON) and the text of its answer's "return".
    std::string execute(const std::string& json);
    std::string readLine();
    void sendKey(const std::string& qemuName);

    TempDir dir_;
    pid_t pid_ = -1;
    int qmp_ = -1;
    std::string pending_;  // bytes read past the last line
};

}  // namespace selfdoc::testing
