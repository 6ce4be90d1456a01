// The document as plain UTF-8 text, for when the output is not a console or --text asks for
// it: each line as the viewer shows it, whole and without colours, then LF, as on a terminal.
// Written in pieces through a fixed buffer, so nothing is allocated. The program's other
// answers (--help, --version) go out the same way.
//
// To a console the bytes go with its output code page set to UTF-8 for as long as they are
// written, and the reader's code page back afterwards, so that they show as the characters
// they are rather than as whatever the console's own code page makes of them.
#pragma once

#include <windows.h>

#include <string_view>

#include "image/document_image.h"

namespace selfdoc {

// The error code a write that took nothing without a reason is given; no system code is it.
inline constexpr DWORD kTookNothing = 0xFFFFFFFF;

class Utf8Writer {
  public:
    explicit Utf8Writer(HANDLE output);
    ~Utf8Writer();
    Utf8Writer(const Utf8Writer&) = delete;
    Utf8Writer& operator=(const Utf8Writer&) = delete;

    void write(std::string_view piece);
    // Writes what is buffered; false when anything could not all be written.
    bool finish();
    // The system's error code (GetLastError) of the write that failed first, kTookNothing
    // for one that took nothing without saying why; 0 when none failed.
    DWORD error() const { return error_; }

  private:
    static constexpr DWORD kBufferSize = 4096;

    void flush();

    HANDLE output_;
    UINT savedCodePage_ = 0;  // 0: not a console
    char buffer_[kBufferSize];
    DWORD used_ = 0;
    DWORD error_ = 0;
};

// 0 when all of it was written, else the system's error code as Utf8Writer::error gives it,
// or kTookNothing for a write that took nothing without a reason.
DWORD writePlainText(const DocumentImage& image, HANDLE output);

}  // namespace selfdoc
