#include "viewer/command_table.h"

#include "pc/pc_keys.h"
#include "viewer/find_text.h"
#include "viewer/frame.h"
#include "viewer/go_to_line.h"
#include "viewer/help_window.h"
#include "viewer/marker_jump.h"
#include "viewer/navigation.h"
#include "viewer/place.h"
#include "viewer/print_document.h"
#include "viewer/repaint.h"
#include "viewer/status_row.h"

namespace selfdoc {
namespace {

constexpr int kCtrlC = keys::ctrl('c').charCode;
constexpr int kCtrlD = keys::ctrl('d').charCode;
constexpr int kCtrlG = keys::ctrl('g').charCode;
constexpr int kCtrlL = keys::ctrl('l').charCode;
constexpr int kCtrlU = keys::ctrl('u').charCode;

// F1 to F9 jump to the markers '1' to '9', F10 to '0'.
template <std::uint8_t MarkerChar>
Reentry jumpToMarker(Viewer& viewer) {
    return markerJump(viewer, MarkerChar);
}

constexpr std::uint8_t functionKey(int n) {
    return keys::functionKey(n).scanCode;
}

// What each command does, as help lists it: one text a command, shared by its keys.
constexpr char kLineDown[] = "one line down";
constexpr char kLineUp[] = "one line up";
constexpr char kPageDown[] = "a page down";
constexpr char kPageUp[] = "a page up";
constexpr char kHalfPageDown[] = "half a page down";
constexpr char kHalfPageUp[] = "half a page up";
constexpr char kTop[] = "the first line";
constexpr char kEnd[] = "the last page";
constexpr char kRight[] = "20 columns right";
constexpr char kLeft[] = "20 columns left";
constexpr char kFind[] = "find a text";
constexpr char kFindBackwards[] = "find it backwards";
constexpr char kContinue[] = "find it again";
constexpr char kGoToLine[] = "go to a line number";
constexpr char kMarker[] = "jump to a marker";
constexpr char kPrint[] = "print or save the text";
constexpr char kWhere[] = "where you are";
constexpr char kRepaint[] = "repaint the screen";
constexpr char kHelp[] = "this help";
constexpr char kQuit[] = "end";

// clang-format off
constexpr Command kCommands[] = {
    {scan::kEsc,      kAnyCharacter, "Esc",    kQuit,         &quitViewer},
    {scanCodeOf('q'), kAnyCharacter, "q",      kQuit,         &quitViewer},
    // Ctrl+C reaches the program as a key: on a Unix terminal it is the reader's way out, as
    // the PC's break key was. It goes before C, which takes every other Ctrl+C of its key.
    // Help lists the commands in the order their first rows stand here.
    {scanCodeOf('c'), kCtrlC,        "Ctrl+C", kQuit,         &quitViewer},
    // By its character: H is no command.
    {scanCodeOf('h'), 'h',           "h",      kHelp,         &showHelp},
    {scan::kDown,     kAnyCharacter, "Down",   kLineDown,     &lineDown},
    {scan::kUp,       kAnyCharacter, "Up",     kLineUp,       &lineUp},
    {scan::kPgDn,     kAnyCharacter, "PgDn",   kPageDown,     &pageDown},
    {scan::kPgUp,     kAnyCharacter, "PgUp",   kPageUp,       &pageUp},
    // Ctrl+D and Ctrl+U would take d's and u's rows too; rows of their own name them.
    {scanCodeOf('d'), kCtrlD,        "Ctrl+D", kHalfPageDown, &halfPageDown},
    {scanCodeOf('d'), kAnyCharacter, "d",      kHalfPageDown, &halfPageDown},
    {scanCodeOf('u'), kCtrlU,        "Ctrl+U", kHalfPageUp,   &halfPageUp},
    {scanCodeOf('u'), kAnyCharacter, "u",      kHalfPageUp,   &halfPageUp},
    {scan::kHome,     kAnyCharacter, "Home",   kTop,          &goToTop},
    {scan::kEnd,      kAnyCharacter, "End",    kEnd,          &goToEnd},
    {scan::kRight,    kAnyCharacter, "Right",  kRight,        &scrollRight},
    {scan::kLeft,     kAnyCharacter, "Left",   kLeft,         &scrollLeft},
    {scanCodeOf('f'), kAnyCharacter, "F",      kFind,         &findText},
    {scanCodeOf('/'), '/',           "/",      kFind,         &findText},
    {scanCodeOf('?'), '?',           "?",      kFindBackwards, &findBackwards},
    {scanCodeOf('c'), kAnyCharacter, "C",      kContinue,     &continueFind},
    {scanCodeOf('n'), kAnyCharacter, "N",      kGoToLine,     &goToLine},
    {functionKey(1),  kAnyCharacter, "F1 ... F10", kMarker,   &jumpToMarker<'1'>},
    {functionKey(2),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'2'>},
    {functionKey(3),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'3'>},
    {functionKey(4),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'4'>},
    {functionKey(5),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'5'>},
    {functionKey(6),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'6'>},
    {functionKey(7),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'7'>},
    {functionKey(8),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'8'>},
    {functionKey(9),  kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'9'>},
    {functionKey(10), kAnyCharacter, nullptr,  kMarker,       &jumpToMarker<'0'>},
    {scanCodeOf('t'), kAnyCharacter, "T",      kPrint,        &printDocument},
    {scanCodeOf('='), '=',           "=",      kWhere,        &showPlace},
    {scanCodeOf('g'), kCtrlG,        "Ctrl+G", kWhere,        &showPlace},
    {scanCodeOf('l'), kCtrlL,        "Ctrl+L", kRepaint,      &repaintScreen},
    // More keys a reader of terminal pagers tries first; none takes a key bound above.
    {scanCodeOf(' '), kAnyCharacter, "Space",  kPageDown,     &pageDown},
    {scanCodeOf('b'), kAnyCharacter, "b",      kPageUp,       &pageUp},
    {scanCodeOf('j'), kAnyCharacter, "j",      kLineDown,     &lineDown},
    {scanCodeOf('k'), kAnyCharacter, "k",      kLineUp,       &lineUp},
    {scanCodeOf('g'), 'g',           "g",      kTop,          &goToTop},
    {scanCodeOf('g'), 'G',           "G",      kEnd,          &goToEnd},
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
        endMatchMarks(viewer);
        if (const Command* command = lookUpCommand(key)) {
            return *command;
        }
    }
}

}  // namespace selfdoc
