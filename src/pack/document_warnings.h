// The warnings of a valid document, each at its place in the file: what an author likely did
// not mean (a line wider than the screen, a colour left in force at the end, a '~' that is
// no escape, a marker no key reaches, a marker used twice). The markup is read as the viewer
// reads it.
#pragma once

#include <vector>

#include "pack/pack_error.h"
#include "pack/text_conversion.h"

namespace selfdoc {

// In the order of the file; they carry no subject.
std::vector<PackError> documentWarnings(const ConvertedText& converted);

}  // namespace selfdoc
