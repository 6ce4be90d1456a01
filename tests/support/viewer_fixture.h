// Runs the viewer headless on a small document built in the test and keeps the screen as it
// stood before each key read, so a test can state facts about the cells after each command.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "image/document_image.h"
#include "pc/file_services.h"
#include "pc/pc_keys.h"
#include "pc/scripted_console.h"
#include "viewer/viewer_state.h"

namespace selfdoc::testing {

// Key events as the keyboard delivers them.
using keys::functionKey, keys::typed;
using keys::kBackspace, keys::kDel, keys::kDown, keys::kEnd, keys::kEnter, keys::kEsc, keys::kHome,
    keys::kIns, keys::kLeft, keys::kPgDn, keys::kPgUp, keys::kRight, keys::kUp;
// Each character of `text` typed.
std::vector<KeyEvent> typed(std::string_view text);

// The stored text of `lines`, each ended by CR LF.
std::vector<std::uint8_t> storedText(std::initializer_list<std::string_view> lines);
std::vector<std::uint8_t> storedText(const std::vector<std::string>& lines);
// "line 0", "line 1", ... : a document whose rows tell which line they show.
std::vector<std::string> numberedLines(int count);

// Records what the print command does with the file services.
class RecordingFiles : public FileServices {
  public:
    Opened createFile(const std::uint8_t* name) override;
    Opened openFile(const std::uint8_t* name) override;
    FileError write(Handle handle, const std::uint8_t* data, std::uint16_t count) override;
    FileError close(Handle handle) override;

    bool createSucceeds = true;
    bool openSucceeds = true;
    FileError createError = FileError::AccessDenied;  // when the create fails
    FileError openError = FileError::NotFound;        // when the open fails
    FileError writeError = FileError::None;
    FileError closeError = FileError::None;
    std::vector<std::string> calls;  // "create NAME", "open NAME", "write N", "close"
    std::vector<std::uint8_t> written;
};

class ViewerRun {
  public:
    ViewerRun(std::vector<std::uint8_t> text, std::vector<KeyEvent> keys,
              std::string_view title = "Title");

    // Runs the viewer until the script is used up and Esc has ended it.
    void run();
    // Enters the command loop at the full redraw with `view`, as a command that set it would
    // (topLine beyond the end position, an offset only a marker jump makes), and runs the
    // script as run() does.
    void runFrom(const ViewState& view);

    // The screen as it stood before key read `n` (0 is the first frame); the last entry is
    // the screen after the viewer ended.
    const TextScreen& screenBefore(std::size_t n) const { return screens_.at(n); }
    const TextScreen& finalScreen() const { return console_.screen(); }
    std::size_t screenCount() const { return screens_.size(); }
    // The view as it stood before key read `n`.
    const ViewState& viewBefore(std::size_t n) const { return views_.at(n); }

    // The screen the viewer starts on; a test may fill it in before running.
    TextScreen& screen() { return console_.screen(); }
    // The 80 stored title bytes (byte 0 and 79 zero, the title text in 1 to 78); a test may
    // change them before running.
    std::vector<std::uint8_t>& titleBytes() { return title_; }

    Viewer& viewer() { return viewer_; }
    const DocumentImage& image() const { return image_; }
    RecordingFiles& files() { return files_; }

  private:
    std::vector<std::uint8_t> imageBytes_;
    DocumentImage image_;
    std::vector<std::uint8_t> title_;
    std::vector<KeyEvent> keys_;
    ScriptedConsole console_;
    RecordingFiles files_;
    Viewer viewer_;
    std::vector<TextScreen> screens_;
    std::vector<ViewState> views_;
};

// Row `row` of `screen` as text (bytes as they are), and its attributes.
std::string rowText(const TextScreen& screen, int row);
std::vector<std::uint8_t> rowAttributes(const TextScreen& screen, int row);
// Columns [from, to) of a row as text.
std::string rowText(const TextScreen& screen, int row, int from, int to);

// Where two screens differ: one "row R col C: 'x' 0x07 -> 'y' 0x1F" a cell (bytes outside
// printable ASCII in hex), then "cursor" when the cursors differ; empty when they are the same.
std::vector<std::string> screenDifferences(const TextScreen& before, const TextScreen& after);

}  // namespace selfdoc::testing
