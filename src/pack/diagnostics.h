// Diagnostics as compilers write them, one a line, so that an editor's error list can jump to
// each (vim's errorformat "%f:%l:%c: %t%*[^:]: %m" reads them):
//
//   FILE:LINE:COLUMN: error: message
//   FILE:LINE:COLUMN: warning: message
//   FILE:LINE:COLUMN: note: advice      once a run for each kind of advice, after the first
//                                       diagnostic that has it
//
// Without a place the subject stands alone ("-o out: error: ..."), and without a subject the
// packer's name ("selfdoc-pack: error: ..."). Control characters anywhere are shown as \xHH.
#pragma once

#include <bitset>
#include <ostream>
#include <string>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// At most this many errors are shown, then how many more there are.
inline constexpr std::size_t kMaxErrorsShown = 20;

// The diagnostic's line, without its note and without the line end.
std::string formatDiagnostic(const PackError& diagnostic);

class DiagnosticWriter {
  public:
    explicit DiagnosticWriter(std::ostream& out) : out_(out) {}

    // The diagnostic, then its advice as a note unless this writer gave that kind already.
    void write(const PackError& diagnostic);

    // Every one of `diagnostics`, but at most kMaxErrorsShown errors, then how many more.
    void writeAll(const std::vector<PackError>& diagnostics);

  private:
    std::ostream& out_;
    std::bitset<8> advised_;
};

}  // namespace selfdoc
