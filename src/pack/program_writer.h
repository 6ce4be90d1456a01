// The packed program: a copy of a viewer stub whose reserved region holds the document.
#pragma once

#include <cstdint>
#include <span>

#include "pack/packer.h"

namespace selfdoc {

Writer programWriter(std::span<const std::uint8_t> stub);

}  // namespace selfdoc
