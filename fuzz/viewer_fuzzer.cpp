// The viewer, run headless on a well-formed document and a key script made from the input.
//
// Input: byte 0 says how often the document part is repeated (1 to 64, so that long
// documents and long lines arise from short inputs), bytes 1 and 2 its length (little-endian,
// cut to what is there), then the document part, then the keys as (character, scan) pairs.
// The document part becomes stored text: CR and LF end a line, every other byte is text.
//
// Properties, checked before every key read (after every command and every editing key):
//   - topLine lies in 0 .. indexCount - 1 and columnOffset is not negative;
//   - every text byte of the three fields is 0 or 0x1C to 0x7F, the end byte is 0, the
//     capacities are unchanged, insertMode is 0 or 1;
//   - the cursor is on the 80 x 25 screen;
// and on the whole run: the image and the title sit in heap blocks of exactly their size,
// so ASan reports any read past them; Print writes the whole text, unchanged, in one write,
// naming a file with a zero-terminated name of field characters; once the script is used
// up, the Esc keys that follow end the viewer within two reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "image/document_image.h"
#include "pc/file_services.h"
#include "pc/scripted_console.h"
#include "viewer/command_loop.h"
#include "viewer/viewer_state.h"

namespace {

using selfdoc::kMaxDocumentLength;
using selfdoc::kMaxIndexCount;
using selfdoc::kMaxLineLength;

static_assert(selfdoc::kScreenRows == 25 && selfdoc::kScreenColumns == 80);

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr int kMaxRepeat = 64;

bool isFieldCharacter(std::uint8_t byte) {
    return byte >= 0x1C && byte <= 0x7F;
}

// Stored text within every limit of the image: CR and LF of the source end lines, a line
// that reaches the longest allowed length is ended, and the last line gets its CR LF.
std::vector<std::uint8_t> wellFormedText(std::span<const std::uint8_t> source, int repeat) {
    std::vector<std::uint8_t> text;
    std::size_t lineLength = 0;
    std::size_t lines = 0;
    const std::size_t maxLines = static_cast<std::size_t>(kMaxIndexCount) - 1;
    auto endLine = [&] {
        text.push_back(kCr);
        text.push_back(kLf);
        lineLength = 0;
        ++lines;
    };
    for (int r = 0; r < repeat; ++r) {
        for (std::uint8_t byte : source) {
            // Room for this byte or line end and for the last line's CR LF.
            if (text.size() + 4 > kMaxDocumentLength || lines + 1 >= maxLines) {
                break;
            }
            if (byte == kCr || byte == kLf) {
                endLine();
                continue;
            }
            if (lineLength == kMaxLineLength) {
                endLine();
            }
            text.push_back(byte);
            ++lineLength;
        }
    }
    if (lineLength > 0) {
        endLine();
    }
    return text;
}

// Print's file services: every write must be the whole document text in one piece.
class CheckingFiles : public selfdoc::FileServices {
  public:
    explicit CheckingFiles(std::span<const std::uint8_t> text) : text_(text) {}

    Opened createFile(const std::uint8_t* name) override {
        checkName(name);
        // Every other create fails, so that Print also takes the open path.
        if (++creates_ % 2 == 0) {
            return selfdoc::FileError::AccessDenied;
        }
        return open(3);
    }
    Opened openFile(const std::uint8_t* name) override {
        checkName(name);
        return open(4);
    }
    // Every third print fails at the write and every fifth at the close, so that the
    // status message is drawn too.
    selfdoc::FileError write(Handle handle, const std::uint8_t* data,
                             std::uint16_t count) override {
        FUZZ_CHECK(openHandle_ == handle);
        FUZZ_CHECK(!written_);
        FUZZ_CHECK(count == text_.size());
        FUZZ_CHECK(count == 0 || std::memcmp(data, text_.data(), count) == 0);
        written_ = true;
        return creates_ % 3 == 0 ? selfdoc::FileError::NoSpace : selfdoc::FileError::None;
    }
    selfdoc::FileError close(Handle handle) override {
        FUZZ_CHECK(openHandle_ == handle);
        FUZZ_CHECK(written_);
        openHandle_.reset();
        return creates_ % 5 == 0 ? selfdoc::FileError::TimedOut : selfdoc::FileError::None;
    }

    bool idle() const { return !openHandle_; }

  private:
    static void checkName(const std::uint8_t* name) {
        // strlen reads up to the zero: ASan reports a name that runs off its field.
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(name));
        FUZZ_CHECK(length <= 64);
        for (std::size_t i = 0; i < length; ++i) {
            FUZZ_CHECK(isFieldCharacter(name[i]));
        }
    }
    Handle open(Handle handle) {
        FUZZ_CHECK(!openHandle_);
        openHandle_ = handle;
        written_ = false;
        return handle;
    }

    std::span<const std::uint8_t> text_;
    std::optional<Handle> openHandle_;
    bool written_ = false;
    unsigned creates_ = 0;
};

void checkField(const selfdoc::InputField& field, std::uint8_t capacity) {
    FUZZ_CHECK(field.capacity == capacity);
    for (int i = 0; i < capacity; ++i) {
        FUZZ_CHECK(field.text[i] == 0 || isFieldCharacter(field.text[i]));
    }
    FUZZ_CHECK(field.text[capacity] == 0);
}

void checkState(const selfdoc::Viewer& viewer, const selfdoc::TextScreen& screen) {
    const selfdoc::ViewState& view = viewer.view;
    FUZZ_CHECK(view.topLine >= 0);
    FUZZ_CHECK(view.topLine <= viewer.image.indexCount() - 1);
    FUZZ_CHECK(view.columnOffset >= 0);
    checkField(viewer.printNameField, 64);
    checkField(viewer.searchField, 63);
    checkField(viewer.lineNumberField, 4);
    FUZZ_CHECK(viewer.insertMode == 0 || viewer.insertMode == 1);
    const selfdoc::CursorPosition cursor = screen.cursor();
    FUZZ_CHECK(cursor.row >= 0 && cursor.row < selfdoc::kScreenRows);
    FUZZ_CHECK(cursor.column >= 0 && cursor.column < selfdoc::kScreenColumns);
}

// A copy of `bytes` in a heap block of exactly its size.
std::unique_ptr<std::uint8_t[]> exactCopy(std::span<const std::uint8_t> bytes) {
    auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int repeat = 1 + data[0] % kMaxRepeat;
    const std::size_t documentPart = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
    const std::span<const std::uint8_t> source(data + 3, documentPart);
    const std::span<const std::uint8_t> keyBytes(data + 3 + documentPart, size - 3 - documentPart);

    const std::vector<std::uint8_t> text = wellFormedText(source, repeat);
    const std::vector<std::uint8_t> layout = selfdoc::layoutImage(text);
    const auto imageBlock = exactCopy(layout);
    const selfdoc::DocumentImage image(
        std::span<const std::uint8_t>(imageBlock.get(), layout.size()));
    FUZZ_CHECK(image.documentLength() == text.size());

    std::vector<std::uint8_t> titleBytes(selfdoc::kTitleLength, ' ');
    titleBytes.front() = 0;
    titleBytes.back() = 0;
    std::memcpy(titleBytes.data() + 1, "fuzz", 4);
    const auto title = exactCopy(titleBytes);

    std::vector<selfdoc::KeyEvent> keys;
    for (std::size_t i = 0; i + 1 < keyBytes.size(); i += 2) {
        keys.push_back({keyBytes[i], keyBytes[i + 1]});
    }

    selfdoc::ScriptedConsole console(keys);
    CheckingFiles files(std::span<const std::uint8_t>(image.text(), image.documentLength()));
    selfdoc::Viewer viewer(image, title.get(), console, files);
    console.onKeyWait([&](const selfdoc::TextScreen& screen, std::size_t keysRead) {
        checkState(viewer, screen);
        FUZZ_CHECK(files.idle());
        // Past the script every key is Esc: it leaves a prompt, then the viewer.
        FUZZ_CHECK(keysRead <= keys.size() + 1);
    });
    selfdoc::runViewer(viewer);
    checkState(viewer, console.screen());
    FUZZ_CHECK(files.idle());
    return 0;
}
