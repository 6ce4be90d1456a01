// The packed program: a copy of the target's viewer stub whose reserved region holds the
// document, its image deflated.
#pragma once

#include "pack/packer.h"
#include "pack/targets.h"

namespace selfdoc {

// The target's stub must outlive the writer.
Writer programWriter(const Target& target);

}  // namespace selfdoc
