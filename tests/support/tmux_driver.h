// Drives a program in a real terminal for end-to-end tests: a tmux server of its own (a
// private socket, no configuration file), one window of a given size, keys sent as the
// terminal sends them, and the screen read back cell by cell with glyph and colours.
// Every wait polls with a bound; nothing sleeps for a fixed time. The destructor kills the
// server, and with it whatever still runs in it, and removes the socket, which tmux leaves.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_model.h"

namespace selfdoc::testing {

// The screen of the pane as tmux holds it.
struct PaneCapture {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<ModelCell>> cells;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool alternateScreen = false;
    bool keypadApplication = false;  // the keypad in application mode (ESC =)
    bool cursorVisible = false;

    // The glyphs of `row` as UTF-8, trailing blanks dropped.
    std::string text(int row) const;
    bool contains(std::string_view text) const;
};

inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// A program running where a test sees its screen and types to it: in a tmux pane, or in
// DOSBox (support/dosbox_session.h). What the end-to-end cases that run on every target use.
class ProgramSession {
  public:
    virtual ~ProgramSession() = default;
    // Keys by tmux's names ("Up", "Escape", "C-c", "q").
    virtual void sendKeys(const std::vector<std::string>& keys) = 0;
    // Text typed as it stands, without key names.
    virtual void sendText(std::string_view text) = 0;
    // The screen as shown; a cursor the screen does not show is at row and column -1.
    virtual PaneCapture capture() = 0;
    // Polls capture() until it shows `text`, unless a session can wait in a cheaper way.
    virtual bool waitForText(std::string_view text, std::chrono::milliseconds limit = kWaitLimit);
    // Polls until the screen shows `screen` placed with `hiddenRows` rows above it; empty
    // then, else what differed on the last look.
    virtual std::string waitForScreen(const TextScreen& screen, Rendering rendering,
                                      int hiddenRows = 0,
                                      std::chrono::milliseconds limit = kWaitLimit) = 0;
};

// What ProgramSession::waitForScreen does with the session's whole capture (cells and
// cursor), polled until it shows `screen` or `limit` passes.
std::string waitForCapturedScreen(ProgramSession& session, const TextScreen& screen,
                                  Rendering rendering, int hiddenRows,
                                  std::chrono::milliseconds limit);

class TmuxSession : public ProgramSession {
  public:
    // Starts `command` (run by sh) in a window of `columns` x `rows` with the settings
    // `environment` ("NAME=value") over TERM=screen, no locale variables, NO_COLOR or COLORTERM.
    // The pane stays when the program ends, so that its last screen and exit status can be read.
    TmuxSession(const std::string& command, int columns, int rows,
                const std::vector<std::string>& environment = {});
    ~TmuxSession() override;
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux's names ("Up", "Escape", "C-z", "q").
    void sendKeys(const std::vector<std::string>& keys) override;
    // From now on the key called `name` is sent as `bytes` (for a program that reads another
    // form of the key than the one tmux sends).
    void sendKeyAs(const std::string& name, const std::string& bytes);
    // Text typed as it stands, without key names.
    void sendText(std::string_view text) override;
    // Bytes exactly as given, as if the terminal sent them.
    void sendBytes(std::string_view bytes);
    void resize(int columns, int rows);

    PaneCapture capture() override;
    // Polls until `test` holds for the screen (true), or the limit passes (false).
    bool waitFor(const std::function<bool(const PaneCapture&)>& test,
                 std::chrono::milliseconds limit = kWaitLimit);
    bool waitForText(std::string_view text, std::chrono::milliseconds limit = kWaitLimit) override;
    // Polls until the screen is the same on two captures in a row and answers it.
    PaneCapture stableCapture(std::chrono::milliseconds limit = kWaitLimit);
    // Polls until the pane shows `screen` (see differences below); empty then, else what
    // differed on the last capture.
    std::string waitForScreen(const TextScreen& screen, Rendering rendering, int hiddenRows = 0,
                              std::chrono::milliseconds limit = kWaitLimit) override;

    // Whether the pane's program has rung the bell (the window's bell flag, which no client
    // attached clears).
    bool bellRang();
    // The process the pane runs; the terminal device it runs on.
    int panePid();
    std::string paneTty();
    // Polls until the pane's program has ended; its exit status, or -1 at the limit.
    int waitForExit(std::chrono::milliseconds limit = kWaitLimit);
    // Ends the server as a closed terminal window would.
    void killServer();

    // A tmux command on this session's server; its output.
    std::string tmux(const std::vector<std::string>& arguments);

  private:
    std::string socket_;      // the name after -L
    std::string socketPath_;  // where tmux made it
    bool alive_ = true;
    std::vector<std::pair<std::string, std::string>> keyBytes_;  // from sendKeyAs
};

// What differs between the pane and `screen` placed with `hiddenRows` rows above the pane:
// the pane's size, the cells (glyph and colours, blanks by background only) and the cursor.
// Empty when the pane shows the screen.
std::string differences(const PaneCapture& pane, const TextScreen& screen, int hiddenRows,
                        Rendering rendering);

// Polls `test` every few milliseconds until it holds or `limit` passes.
bool pollUntil(const std::function<bool()>& test, std::chrono::milliseconds limit = kWaitLimit);

}  // namespace selfdoc::testing
