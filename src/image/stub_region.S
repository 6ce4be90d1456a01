// The reserved region of the viewer stub (layout in stub_region.h). Only its header is in
// the file; the linker script places it last in the loaded data, followed by the rest of
// the region as zero-filled memory, which selfdoc-pack turns into file bytes as far as the
// image it writes needs. The compiler never sees any of it.
#include "image/region_capacity.h"

    .section .selfdoc.region,"aw",@progbits
    .balign 16
    .globl selfdocRegion
    .hidden selfdocRegion
    .type selfdocRegion, @object
    .size selfdocRegion, 16 + SELFDOC_REGION_CAPACITY
selfdocRegion:
    .ascii "SDOCREGN"
    .long SELFDOC_REGION_VERSION
    .long SELFDOC_REGION_CAPACITY

    .section .selfdoc.space,"aw",@nobits
    .skip SELFDOC_REGION_CAPACITY

    .section .note.GNU-stack,"",@progbits
