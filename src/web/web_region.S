// The reserved region of the browser viewer's WebAssembly module: the same layout as the
// native stub's (image/stub_region.h), in WebAssembly assembly. selfdoc-pack finds the
// magic in the module's bytes and writes the title and the image into it.
//
// The space after the header is filled with 0xA5 rather than zeros so that the optimiser
// cannot pack it away: every byte of the region must stand in the module file.
#include "image/region_capacity.h"

    .section .rodata.selfdoc_region,"",@
    .globl selfdocRegion
    .type selfdocRegion,@object
    .p2align 4
selfdocRegion:
    .ascii "SDOCREGN"
    .int32 SELFDOC_REGION_VERSION
    .int32 SELFDOC_REGION_CAPACITY
    .fill SELFDOC_REGION_CAPACITY, 1, 0xA5
    .size selfdocRegion, 16 + SELFDOC_REGION_CAPACITY
