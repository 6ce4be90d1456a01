#include "viewer/command_table.h"

#include "pc/pc_keys.h"
#include "viewer/command_loop.h"
#include "viewer/find_text.h"
#include "viewer/go_to_line.h"
#include "viewer/marker_jump.h"
#include "viewer/navigation.h"
#include "viewer/print_document.h"
#include "viewer/status_message.h"

namespace selfdoc {
namespace {

constexpr int kCtrlC = keys::ctrl('c').charCode;

// F1 to F9 jump to the markers '1' to '9', F10 to '0'.
template <std::uint8_t MarkerChar>
Reentry jumpToMarker(Viewer& viewer) {
    return markerJump(viewer, MarkerChar);
}

constexpr std::uint8_t functionKey(int n) {
    return keys::functionKey(n).scanCode;
}

// clang-format off
constexpr Command kCommands[] = {
    {scan::kLeft,     kAnyCharacter, "Left",  "scrollLeft",    &scrollLeft},
    {scan::kRight,    kAnyCharacter, "Right", "scrollRight",   &scrollRight},
    {scan::kHome,     kAnyCharacter, "Home",  "goToTop",       &goToTop},
    {scan::kEnd,      kAnyCharacter, "End",   "goToEnd",       &goToEnd},
    {scan::kEsc,      kAnyCharacter, "Esc",   "quitViewer",    &quitViewer},
    {scan::kPgUp,     kAnyCharacter, "PgUp",  "pageUp",        &pageUp},
    {scan::kPgDn,     kAnyCharacter, "PgDn",  "pageDown",      &pageDown},
    {scan::kDown,     kAnyCharacter, "Down",  "lineDown",      &lineDown},
    {scan::kUp,       kAnyCharacter, "Up",    "lineUp",        &lineUp},
    {scanCodeOf('t'), kAnyCharacter, "T",     "printDocument", &printDocument},
    {scanCodeOf('f'), kAnyCharacter, "F",     "findText",      &findText},
    // Ctrl+C reaches the program as a key: on a Unix terminal it is the reader's way out, as
    // the PC's break key was. It goes before C, which takes every other Ctrl+C of its key.
    {scanCodeOf('c'), kCtrlC,        "Ctrl+C", "quitViewer",   &quitViewer},
    {scanCodeOf('c'), kAnyCharacter, "C",     "continueFind",  &continueFind},
    {scanCodeOf('n'), kAnyCharacter, "N",     "goToLine",      &goToLine},
    {functionKey(1),  kAnyCharacter, "F1",    "markerJump",    &jumpToMarker<'1'>},
    {functionKey(2),  kAnyCharacter, "F2",    "markerJump",    &jumpToMarker<'2'>},
    {functionKey(3),  kAnyCharacter, "F3",    "markerJump",    &jumpToMarker<'3'>},
    {functionKey(4),  kAnyCharacter, "F4",    "markerJump",    &jumpToMarker<'4'>},
    {functionKey(5),  kAnyCharacter, "F5",    "markerJump",    &jumpToMarker<'5'>},
    {functionKey(6),  kAnyCharacter, "F6",    "markerJump",    &jumpToMarker<'6'>},
    {functionKey(7),  kAnyCharacter, "F7",    "markerJump",    &jumpToMarker<'7'>},
    {functionKey(8),  kAnyCharacter, "F8",    "markerJump",    &jumpToMarker<'8'>},
    {functionKey(9),  kAnyCharacter, "F9",    "markerJump",    &jumpToMarker<'9'>},
    {functionKey(10), kAnyCharacter, "F10",   "markerJump",    &jumpToMarker<'0'>},
    // The keys a reader of terminal pagers tries first; none takes a key bound above.
    {scanCodeOf('q'), kAnyCharacter, "q",     "quitViewer",    &quitViewer},
    {scanCodeOf('/'), '/',           "/",     "findText",      &findText},
    {scanCodeOf(' '), kAnyCharacter, "Space", "pageDown",      &pageDown},
    {scanCodeOf('b'), kAnyCharacter, "b",     "pageUp",        &pageUp},
    {scanCodeOf('j'), kAnyCharacter, "j",     "lineDown",      &lineDown},
    {scanCodeOf('k'), kAnyCharacter, "k",     "lineUp",        &lineUp},
    {scanCodeOf('g'), 'g',           "g",     "goToTop",       &goToTop},
    {scanCodeOf('g'), 'G',           "G",     "goToEnd",       &goToEnd},
};
// clang-format on

}  // namespace

const std::span<const Command> kCommandTable = kCommands;

const Command* lookUpCommand(KeyEvent key) {
    for (const Command& command : kCommandTable) {
        if (command.matches(key)) {
            return &command;
        }
    }
    return nullptr;
}

const Command& readCommand(Viewer& viewer) {
    while (true) {
        const KeyEvent key = viewer.console.readKey();
        endStatusMessage(viewer);
        if (const Command* command = lookUpCommand(key)) {
            return *command;
        }
    }
}

}  // namespace selfdoc
