#include "windows/win32_console_host.h"

namespace selfdoc {
namespace {

constexpr DWORD kCloseWaitMilliseconds = 4000;  // Windows ends the process after about 5 s

// Ctrl+C as the console reports it as a key: the C key with Ctrl, typing character 0x03.
constexpr ConsoleKey kCtrlCKey{true, 1, 0x2E, 0x03, keystate::kLeftCtrl};

HANDLE endEvent = nullptr;    // set by a control event that ends the program
HANDLE ctrlCEvent = nullptr;  // set by Ctrl+C that came as a control event all the same
HANDLE leftEvent = nullptr;   // set once the console is restored

BOOL WINAPI onControlEvent(DWORD type) {
    if (type == CTRL_C_EVENT) {
        SetEvent(ctrlCEvent);
        return TRUE;
    }
    SetEvent(endEvent);
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(leftEvent, kCloseWaitMilliseconds);
    }
    return TRUE;
}

struct WindowOrigin {
    SHORT row = 0;
    SHORT column = 0;
};

// Where the window's top left cell is in the buffer: rows and columns we are given count
// from there.
WindowOrigin windowOrigin(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(buffer, &info) == 0) {
        return {};
    }
    return {info.srWindow.Top, info.srWindow.Left};
}

}  // namespace

bool Win32ConsoleHost::open() {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(output_, &mode) != 0 && GetConsoleMode(input_, &savedInputMode_) != 0;
}

void Win32ConsoleHost::enter() {
    endEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ctrlCEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    leftEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT);
    buffer_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) {
        buffer_ = output_;  // draw on the reader's buffer rather than nowhere
    }
    SetConsoleActiveScreenBuffer(buffer_);
    CONSOLE_CURSOR_INFO cursor{25, TRUE};
    SetConsoleCursorInfo(buffer_, &cursor);
    fitBuffer();
    entered_ = true;
}

void Win32ConsoleHost::leave() {
    if (!entered_) {
        return;
    }
    entered_ = false;
    SetConsoleActiveScreenBuffer(output_);
    SetConsoleMode(input_, savedInputMode_);
    if (buffer_ != output_) {
        CloseHandle(buffer_);
    }
    SetEvent(leftEvent);
}

// Makes our buffer as large as the window, with the window at its top left, so that nothing
// scrolls and row 0 is the window's top row.
void Win32ConsoleHost::fitBuffer() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(buffer_, &info) == 0) {
        return;
    }
    const SHORT columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    const SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(buffer_, TRUE, &window);
    if (info.dwSize.X != columns || info.dwSize.Y != rows) {
        SetConsoleScreenBufferSize(buffer_, COORD{columns, rows});
    }
}

ConsoleSize Win32ConsoleHost::windowSize() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(buffer_, &info) == 0) {
        return {};
    }
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
}

void Win32ConsoleHost::writeCells(int top, int left, int rows, int columns,
                                  const ConsoleCell* cells) {
    // ConsoleCell has CHAR_INFO's layout: a UTF-16 character, then the attribute word.
    static_assert(sizeof(ConsoleCell) == sizeof(CHAR_INFO));
    const auto [originRow, originColumn] = windowOrigin(buffer_);
    SMALL_RECT region{static_cast<SHORT>(originColumn + left), static_cast<SHORT>(originRow + top),
                      static_cast<SHORT>(originColumn + left + columns - 1),
                      static_cast<SHORT>(originRow + top + rows - 1)};
    WriteConsoleOutputW(buffer_, reinterpret_cast<const CHAR_INFO*>(cells),
                        COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}, COORD{0, 0},
                        &region);
}

void Win32ConsoleHost::setCursor(int row, int column) {
    const auto [originRow, originColumn] = windowOrigin(buffer_);
    SetConsoleCursorPosition(buffer_, COORD{static_cast<SHORT>(originColumn + column),
                                            static_cast<SHORT>(originRow + row)});
}

ConsoleEvent Win32ConsoleHost::readEvent() {
    const HANDLE waits[3] = {endEvent, ctrlCEvent, input_};
    while (true) {
        const DWORD woken = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0 + 1) {
            return {ConsoleEvent::Kind::Key, kCtrlCKey};
        }
        if (woken != WAIT_OBJECT_0 + 2) {
            return {ConsoleEvent::Kind::End, {}};
        }
        INPUT_RECORD record;
        DWORD count = 0;
        if (ReadConsoleInputW(input_, &record, 1, &count) == 0) {
            return {ConsoleEvent::Kind::End, {}};
        }
        if (count == 0) {
            continue;
        }
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            fitBuffer();
            return {ConsoleEvent::Kind::Resized, {}};
        }
        if (record.EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            return {ConsoleEvent::Kind::Key,
                    {key.bKeyDown != 0, key.wRepeatCount, key.wVirtualScanCode,
                     static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState}};
        }
    }
}

}  // namespace selfdoc
