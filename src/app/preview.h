// selfdoc-pack --view: the document packed in memory and shown in this terminal by the
// terminal viewer the programs use, with nothing written. Its errors are reported as a pack
// reports them; its warnings before the viewer starts and again once it has ended, when the
// screen is the author's again.
#pragma once

#include <ostream>

#include "pack/packer.h"

namespace selfdoc {

// Answers the exit status.
int previewDocument(const PackRequest& request, std::ostream& errors);

}  // namespace selfdoc
