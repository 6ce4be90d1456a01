// The benchmark's document: deterministic, 757 lines of at most 80 characters, some empty,
// with box-drawing frames, about 54 KB: the size of a typical guide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/title_text.h"

namespace selfdoc::bench {

// UTF-8 text with LF line ends, as an author would write it.
std::string benchDocumentUtf8();
// The same kind of prose in 420 lines of 40 to 200 characters, for sideways moves.
std::string wideDocumentUtf8();
// 32,000 lines, nearly all empty: what a first frame costs when there is little to show.
std::string sparseDocumentUtf8();

// 60 KB of real prose, which deflates as a typical document does (the generated ones above
// repeat sixteen words): the GNU licences every Debian system carries, whole lines up to
// 60,000 bytes, form feeds dropped; bench/program-sizes takes the same lines.
std::string proseDocumentUtf8();

// A UTF-8 document and a title as the packer stores them (a refusal ends the bench).
std::vector<std::uint8_t> storedForm(const std::string& utf8);
TitleText titleText(const std::string& title);

}  // namespace selfdoc::bench
