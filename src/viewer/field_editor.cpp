#include "viewer/field_editor.h"

#include <algorithm>

namespace selfdoc {
namespace {

constexpr std::uint8_t kFirstTypedCode = 0x1C;
constexpr std::uint8_t kLastTypedCode = 0x7F;
constexpr KeyEvent kCtrlC = keys::ctrl('c');
constexpr std::uint8_t kSpace = 0x20;

// One call's editing state: where the field starts and the index of the byte under the cursor.
struct Edit {
    ConsoleServices& console;
    InputField& field;
    std::uint8_t& insertMode;
    CursorPosition leftEnd;
    int position = 0;

    void placeCursor() { console.setCursor(leftEnd.row, leftEnd.column + position); }

    void redraw() {
        drawField(console, field, leftEnd);
        placeCursor();
    }

    void moveLeft() {
        if (position == 0) {
            return;
        }
        // A trailing space is dropped as the cursor passes back over it.
        if (field.text[position] == 0 && field.text[position - 1] == kSpace) {
            field.text[position - 1] = 0;
        }
        --position;
        placeCursor();
    }

    void moveRight() {
        if (position == field.capacity) {
            return;
        }
        if (field.text[position] == 0) {
            field.text[position] = kSpace;
        }
        ++position;
        placeCursor();
    }

    void deleteAtPosition() {
        if (position < field.capacity) {
            std::copy(field.text.begin() + position + 1, field.text.begin() + field.capacity,
                      field.text.begin() + position);
            field.text[field.capacity - 1] = field.text[field.capacity];
        }
        redraw();
    }

    void stepBackAndDelete() {
        if (position == 0) {
            return;
        }
        --position;
        placeCursor();
        deleteAtPosition();
    }

    void empty() {
        clearField(field);
        redraw();
    }

    void type(std::uint8_t code) {
        if (position == field.capacity || code < kFirstTypedCode || code > kLastTypedCode) {
            return;
        }
        if (insertMode == 1) {
            // The bytes from the position make room; the last text byte is lost.
            std::copy_backward(field.text.begin() + position,
                               field.text.begin() + field.capacity - 1,
                               field.text.begin() + field.capacity);
            redraw();
        }
        field.text[position] = code;
        console.writeCharAttr(code, kFieldAttribute, 1);
        ++position;
        placeCursor();
    }
};

}  // namespace

void clearField(InputField& field) {
    std::fill(field.text.begin(), field.text.begin() + field.capacity, 0);
}

void drawField(ConsoleServices& console, const InputField& field, CursorPosition leftEnd) {
    console.setCursor(leftEnd.row, leftEnd.column);
    console.writeCharAttr(kSpace, kFieldAttribute, field.capacity);
    for (int i = 0; i < field.capacity; ++i) {
        const std::uint8_t b = field.text[i];
        if (b == 0 || b == kCarriageReturn) {
            break;
        }
        console.setCursor(leftEnd.row, leftEnd.column + i);
        console.writeCharAttr(b, kFieldAttribute, 1);
    }
    console.setCursor(leftEnd.row, leftEnd.column);
}

std::uint8_t editField(ConsoleServices& console, InputField& field, std::uint8_t& insertMode) {
    // Bytes left behind the first zero by an earlier call (typed after Home or End) were never
    // part of an answer and are not drawn: they must not join this call's text.
    const auto end = field.text.begin() + field.capacity;
    std::fill(std::find(field.text.begin(), end, 0), end, 0);
    Edit edit{console, field, insertMode, console.readCursor()};
    drawField(console, field, edit.leftEnd);
    while (true) {
        const KeyEvent key = console.readKey();
        // Ctrl+C leaves a prompt as Esc does, as it leaves the viewer.
        if (key.charCode == kEscCode || key == kCtrlC) {
            clearField(field);
            return kEscCode;
        }
        if (key.charCode == kEnterCode) {
            return kEnterCode;
        }
        switch (key.scanCode) {
            case scan::kDel:
                edit.deleteAtPosition();
                continue;
            case scan::kLeft:
                edit.moveLeft();
                continue;
            case scan::kRight:
                edit.moveRight();
                continue;
            case scan::kIns:
                insertMode ^= 1;
                continue;
            case scan::kHome:
            case scan::kEnd:
                edit.empty();
                continue;
            default:
                break;
        }
        if (key.charCode == kBackspaceCode) {
            edit.stepBackAndDelete();
        } else {
            edit.type(key.charCode);
        }
    }
}

}  // namespace selfdoc
