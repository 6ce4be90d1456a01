/*
 * Sends a document's text to a handle as UTF-8 through a 4096-byte buffer. writePlainText() feeds
 * the pieces to Utf8Writer, which passes each full buffer to writeWhole() and keeps the first
 * failure's code. The destructor empties the buffer before it puts a console's code page back.
 */
#include "windows/win32_plain_text_output.h"

#include "image/plain_text.h"

namespace selfdoc {
namespace {

// 0, or the code of the failure; kTookNothing for a write that took nothing.
DWORD writeWhole(HANDLE output, const char* data, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (WriteFile(output, data, count, &written, nullptr) == 0) {
            const DWORD code = GetLastError();
            // A code of 0 would read as success to the caller, so a failure without one becomes
            // kTookNothing.
            return code != 0 ? code : kTookNothing;
        }
        if (written == 0) {
            return kTookNothing;
        }
        data += written;
        count -= written;
    }
    return 0;
}

}  // namespace

Utf8Writer::Utf8Writer(HANDLE output) : output_(output) {
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode) != 0) {
        savedCodePage_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8Writer::~Utf8Writer() {
    finish();
    if (savedCodePage_ != 0) {
        SetConsoleOutputCP(savedCodePage_);
    }
}

void Utf8Writer::write(std::string_view piece) {
    for (const char c : piece) {
        if (used_ == kBufferSize) {
            flush();
        }
        buffer_[used_++] = c;
    }
}

// After the first failure later text is dropped, buffer by buffer, so error_ keeps the first code.
void Utf8Writer::flush() {
    if (error_ == 0) {
        error_ = writeWhole(output_, buffer_, used_);
    }
    used_ = 0;
}

bool Utf8Writer::finish() {
    flush();
    return error_ == 0;
}

DWORD writePlainText(const DocumentImage& image, HANDLE output) {
    Utf8Writer writer(output);
    forEachPlainTextPiece(image, [&writer](std::string_view piece) { writer.write(piece); });
    writer.finish();
    return writer.error();
}

}  // namespace selfdoc
