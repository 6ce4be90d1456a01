/*
 * Gathers output in a buffer that goes to DOS when the next byte finds it full, or at finish. The
 * first write error is kept and stops further writing, so callers can go on adding text and ask
 * only finish for the outcome.
 */
#include "dos/dos_text_output.h"

#include "dos/dos_errors.h"
#include "image/plain_text.h"
#include "pc/cp437.h"

namespace selfdoc {

void DosTextWriter::byte(std::uint8_t value) {
    if (used_ == kBufferSize) {
        flush();
    }
    buffer_[used_++] = value;
}

void DosTextWriter::lineEnd() {
    byte('\r');
    byte('\n');
}

void DosTextWriter::text(std::string_view utf8) {
    // The whole string is compared with one glyph at a time, so only a string that is a single
    // glyph is translated: "é" (C3 A9) goes out as 82h. Anything else goes byte by byte.
    if (utf8.size() > 1 && static_cast<std::uint8_t>(utf8[0]) >= 0x80) {
        for (int b = 1; b < 0x100; ++b) {
            if (cp437::utf8Glyph(static_cast<std::uint8_t>(b)) == utf8) {
                byte(static_cast<std::uint8_t>(b));
                return;
            }
        }
    }
    for (const char c : utf8) {
        if (c == '\n') {
            lineEnd();
        } else {
            byte(static_cast<std::uint8_t>(c));
        }
    }
}

void DosTextWriter::flush() {
    if (used_ > 0 && error_ == FileError::None) {
        const DosAnswer answer = calls_.write(handle_, buffer_, used_);
        if (answer.failed) {
            error_ = fileErrorFromDosCode(answer.value);
        } else if (answer.value < used_) {
            error_ = FileError::NoSpace;
        }
    }
    // Reset even after an error, or byte would run past the buffer.
    used_ = 0;
}

FileError DosTextWriter::finish() {
    flush();
    return error_;
}

FileError writeDocumentText(const DocumentImage& image, DosTextWriter& out) {
    forEachPlainTextGlyph(
        image, [&out](std::uint8_t glyph) { out.byte(glyph); }, [&out] { out.lineEnd(); });
    return out.finish();
}

}  // namespace selfdoc
