// All state of one viewer run, in one aggregate: the stored document and title, the console
// and file services, the view, the three prompt fields and the search and insert state.
// The program makes one; every test makes its own, so each starts from the initial values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/document_image.h"
#include "image/stub_region.h"
#include "pc/console_services.h"
#include "pc/file_services.h"
#include "viewer/input_field.h"

namespace selfdoc {

struct ViewState {
    std::int16_t topLine = 0;       // line on window row 1
    std::int16_t columnOffset = 0;  // raw bytes of each line skipped before drawing; >= 0
    std::uint8_t textAttribute =
        kNormalAttribute;  // attribute of document text and of the window's fill
};

// A message that takes the status row's place the next time it is drawn, once.
struct StatusMessage {
    std::array<std::uint8_t, kScreenColumns> text{};  // code page 437, blank-padded
    std::size_t length = kScreenColumns;  // columns it covers; the status row keeps the rest
    bool pending = false;
    bool shown = false;  // on the status row until the next key
};

// The match a search found, marked in the window until the next key (match_marks.h).
struct FoundMatch {
    bool pending = false;        // the next window drawn marks it
    bool shown = false;          // the window shows it marked
    std::uint16_t position = 0;  // document position of its first byte
    // textAttribute when the marked window was begun
    std::uint8_t windowAttribute = kNormalAttribute;
};

// Where the command loop goes on after a handler; each point falls through into the next.
enum class Reentry {
    InitialColourCheck,  // then full redraw
    FullRedraw,
    StatusRedraw,
    KeyWait,
    Leave,  // Esc: the loop ends
};

struct Viewer {
    Viewer(const DocumentImage& documentImage, const std::uint8_t* title,
           ConsoleServices& consoleServices, FileServices& fileServices)
        : image(documentImage), titleText(title), console(consoleServices), files(fileServices) {}

    const DocumentImage& image;
    const std::uint8_t* titleText;  // kTitleLength bytes
    ConsoleServices& console;
    FileServices& files;

    ViewState view;

    InputField printNameField{64};
    InputField searchField{63};
    InputField lineNumberField{4};
    std::uint16_t searchLength = 0;  // characters of the text of the last search Find started
    std::uint8_t insertMode = 0;     // 0 overwrite, 1 insert; shared by all fields
    StatusMessage statusMessage;     // what the status row says instead of the keys, once
    FoundMatch foundMatch;           // what the window marks, once
};

}  // namespace selfdoc
