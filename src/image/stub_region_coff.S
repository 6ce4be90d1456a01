// The reserved region of the Windows viewer stub, the same layout as stub_region.S, in a PE
// section of its own that region_last.ld places last in the image. The stub holds the whole
// region as zeros; selfdoc-pack cuts the section's file bytes to the title and image it
// writes and leaves the section's memory size alone, so the loader zero-fills the rest. The
// section is writable: start-up inflates the image in it.
#include "image/region_capacity.h"

    .section .selfdoc,"dw"
    .balign 16
    .globl selfdocRegion
selfdocRegion:
    .ascii "SDOCREGN"
    .long SELFDOC_REGION_VERSION
    .long SELFDOC_REGION_CAPACITY
    .zero SELFDOC_REGION_CAPACITY
