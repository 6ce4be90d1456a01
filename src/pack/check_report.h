// selfdoc-pack --check: the report on a document that prepared without error, that it is
// valid and its summary (document_summary.h), as text.
#pragma once

#include "pack/packer.h"

namespace selfdoc {

Writer checkReportWriter();

}  // namespace selfdoc
