/*
 * Writes a document as UTF-8 to a handle and answers with a plain yes or no. Text gathers in the
 * writer's buffer; ok_ turns false at the first failed write and stays so, after which buffers are
 * emptied unsent. A console's output code page is changed for the writer's lifetime.
 */
#include "image/plain_text.h"
#include "windows/plain_text_writer.h"

namespace selfdoc {
namespace {

bool writeWhole(HANDLE output, const char* data, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (WriteFile(output, data, count, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        data += written;
        count -= written;
    }
    return true;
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
        // A full buffer goes out only when another character needs the room, so finish() has to
        // send the last part.
        if (used_ == kBufferSize) {
            ok_ = ok_ && writeWhole(output_, buffer_, used_);
            used_ = 0;
        }
        buffer_[used_++] = c;
    }
}

bool Utf8Writer::finish() {
    ok_ = ok_ && writeWhole(output_, buffer_, used_);
    used_ = 0;
    return ok_;
}

bool writePlainText(const DocumentImage& image, HANDLE output) {
    Utf8Writer writer(output);
    forEachPlainTextPiece(image, [&writer](std::string_view piece) { writer.write(piece); });
    return writer.finish();
}

}  // namespace selfdoc
