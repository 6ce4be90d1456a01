#include "viewer/print_document.h"

#include <optional>
#include <string_view>

#include "viewer/field_editor.h"
#include "viewer/frame.h"
#include "viewer/status_row.h"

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

// "Print to NAME failed: REASON"; a name too long for the row is cut and ends in "...",
// so that the reason always shows.
void reportFailure(Viewer& viewer, std::string_view name, std::string_view reason) {
    constexpr std::string_view kBefore = "Print to ";
    constexpr std::string_view kAfter = " failed: ";
    constexpr std::string_view kCut = "...";
    const std::size_t room = kScreenColumns - kBefore.size() - kAfter.size() - reason.size();
    if (name.size() <= room) {
        showStatusMessage(viewer, {kBefore, name, kAfter, reason});
    } else {
        showStatusMessage(viewer,
                          {kBefore, name.substr(0, room - kCut.size()), kCut, kAfter, reason});
    }
}

}  // namespace

const std::array<std::uint8_t, kPrintPromptLength> printPrompt = makePrintPrompt();
static_assert(makePrintPrompt()[kPrintPromptLength - 1] == '$');
static_assert(makePrintPrompt()[53] == '\r' && makePrintPrompt()[105] == '\r');

Reentry printDocument(Viewer& viewer) {
    drawFrame(viewer);
    viewer.console.setCursor(kPrintPromptRow, 0);
    displayString(viewer.console, printPrompt.data());
    if (editField(viewer.console, viewer.printNameField, viewer.insertMode) != kEnterCode) {
        return Reentry::FullRedraw;
    }
    // The field's end byte is zero, so its text bytes are a zero-terminated name even when
    // all 64 are used.
    const std::uint8_t* name = viewer.printNameField.text.data();
    FileServices& files = viewer.files;
    FileServices::Opened opened = files.createFile(name);
    if (!opened.handle) {
        const FileServices::Opened fallback = files.openFile(name);
        // The create's reason is the telling one: the open of a name that cannot be made
        // mostly finds nothing.
        if (fallback.handle) {
            opened = fallback;
        }
    }
    FileError error = opened.error;
    if (opened.handle) {
        const FileError written =
            files.write(*opened.handle, viewer.image.text(), viewer.image.documentLength());
        const FileError closed = files.close(*opened.handle);
        error = written != FileError::None ? written : closed;
    }
    if (error != FileError::None) {
        reportFailure(viewer, reinterpret_cast<const char*>(name), files.errorText(error));
    }
    return Reentry::FullRedraw;
}

}  // namespace selfdoc
