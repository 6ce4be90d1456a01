// Text the DOS program writes to a handle (standard output, standard error): DOS's own text,
// code page 437 with CR LF line ends, gathered in a buffer and written in pieces.
//
//   the document   writeDocumentText: each line as the viewer shows it, whole and without
//                  colours (image/plain_text.h), as its code page 437 bytes, then CR LF
//   answers        DosTextWriter::text: --help, --version and messages, given as UTF-8 with
//                  LF ends (image/program_options.h); a glyph's UTF-8 goes out as its code
//                  page 437 byte, an LF as CR LF
#pragma once

#include <cstdint>
#include <string_view>

#include "dos/dos_file_calls.h"
#include "image/document_image.h"
#include "pc/file_error.h"

namespace selfdoc {

inline constexpr std::uint16_t kStandardOutput = 1;
inline constexpr std::uint16_t kStandardError = 2;

class DosTextWriter {
  public:
    DosTextWriter(DosFileCalls& calls, std::uint16_t handle) : calls_(calls), handle_(handle) {}

    void byte(std::uint8_t value);
    void lineEnd();
    void text(std::string_view utf8);
    // Writes what is gathered; the first failure of any write, FileError::None when all went.
    FileError finish();

  private:
    static constexpr std::uint16_t kBufferSize = 512;
    void flush();

    DosFileCalls& calls_;
    std::uint16_t handle_;
    std::uint16_t used_ = 0;
    FileError error_ = FileError::None;
    std::uint8_t buffer_[kBufferSize];
};

FileError writeDocumentText(const DocumentImage& image, DosTextWriter& out);

}  // namespace selfdoc
