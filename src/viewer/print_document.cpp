#include "viewer/print_document.h"

#include <optional>
#include <string_view>

#include "viewer/field_editor.h"
#include "viewer/frame.h"

namespace selfdoc {
namespace {

constexpr std::array<std::uint8_t, kPrintPromptLength> makePrintPrompt() {
    constexpr std::string_view kParts[] = {
        "                                                     ",  // 53 spaces
        "\r\n",
        "  If you want to print the file enter LPT1 or LPT2",
        "\r\n\n",
        "  ENTER: ",
        "$",
    };
    std::array<std::uint8_t, kPrintPromptLength> prompt{};
    std::size_t at = 0;
    for (std::string_view part : kParts) {
        for (char c : part) {
            prompt[at++] = static_cast<std::uint8_t>(c);
        }
    }
    // A part of the wrong length leaves the last byte zero instead of '$'.
    return prompt;
}

}  // namespace

const std::array<std::uint8_t, kPrintPromptLength> printPrompt = makePrintPrompt();
static_assert(makePrintPrompt()[kPrintPromptLength - 1] == '$');
static_assert(makePrintPrompt()[53] == '\r' && makePrintPrompt()[105] == '\r');

Reentry printDocument(Viewer& viewer) {
    drawFrame(viewer);
    viewer.console.setCursor(kPrintPromptRow, 0);
    displayString(viewer.console, printPrompt.data());
    if (editField(viewer, viewer.printNameField) != kEnterCode) {
        return Reentry::FullRedraw;
    }
    // The field's end byte is zero, so its text bytes are a zero-terminated name even when
    // all 64 are used.
    const std::uint8_t* name = viewer.printNameField.text.data();
    FileServices& files = viewer.files;
    std::optional<FileServices::Handle> handle = files.createFile(name);
    if (!handle) {
        handle = files.openFile(name);
    }
    if (handle) {
        files.write(*handle, viewer.image.text(), viewer.image.documentLength());
        files.close(*handle);
    }
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
