// Runs DOS programs in DOSBox for end-to-end tests: DOSBox compiled to WebAssembly (the npm
// package `emulators`) in Node, with no display, driven through tests/dos/dosbox_session.mjs.
// At boot the calibration program runs first and the screen reader learns the glyphs and
// colours from its picture; then the session's own commands run from C:\, which holds the
// session's files. Keys are sent as a US keyboard types them; the screen is read back cell by
// cell. Every wait polls with a bound; nothing sleeps for a fixed time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/dos_screen_reader.h"
#include "support/tmux_driver.h"

namespace selfdoc::testing {

struct DosFile {
    std::string name;      // in C:\, an 8.3 name
    std::string hostPath;  // the file's contents
};

class DosBoxSession : public ProgramSession {
  public:
    // Boots DOSBox with `files` in C:\ and runs `commands` after the calibration, as
    // AUTOEXEC.BAT lines. Throws std::runtime_error when DOSBox cannot start or calibrate.
    DosBoxSession(const std::vector<DosFile>& files, const std::vector<std::string>& commands);
    ~DosBoxSession() override;
    DosBoxSession(const DosBoxSession&) = delete;
    DosBoxSession& operator=(const DosBoxSession&) = delete;

    // Why DOSBox cannot run here (a test's skip reason); empty when it can.
    static std::string unavailable();

    // A key by tmux's name ("Down", "PageUp", "Escape", "Enter", "F3", "BSpace", "C-c"), or
    // one character of `text` as typed on a US keyboard (Shift where it needs it).
    void sendKey(const std::string& name);
    void sendKeys(const std::vector<std::string>& names) override;
    void sendText(std::string_view text) override;

    ScreenPicture picture();
    const DosScreenReader& reader() const { return *reader_; }
    TextScreen screen() { return reader_->read(picture()); }
    // The screen as read(), glyphs in Unicode and colours as shown; the cursor, which
    // DOSBox's picture leaves out, at -1.
    PaneCapture capture() override;
    // Polls until the screen shows `screen` (DosScreenReader::differences); empty then, else
    // what differed on the last picture.
    std::string waitForScreen(const TextScreen& screen,
                              std::chrono::milliseconds limit = kWaitLimit);
    // The same for the end-to-end cases: the DOS screen has no rows hidden and one rendering.
    std::string waitForScreen(const TextScreen& screen, Rendering rendering, int hiddenRows = 0,
                              std::chrono::milliseconds limit = kWaitLimit) override;
    // Polls until some row of the screen holds `text`.
    bool waitForText(std::string_view text, std::chrono::milliseconds limit = kWaitLimit) override;
    // A file in C:\ as the programs left it; nothing when there is none.
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& name);

  private:
    std::string request(const std::string& line);
    std::vector<std::uint8_t> readBytes(std::size_t count);
    void sendCode(int code, const char* verb);
    void calibrate();
    void stop();

    pid_t pid_ = -1;
    int toDriver_ = -1;
    int fromDriver_ = -1;
    std::string pending_;                    // bytes read past the last reply line
    std::optional<DosScreenReader> reader_;  // from the calibration screen
};

}  // namespace selfdoc::testing
