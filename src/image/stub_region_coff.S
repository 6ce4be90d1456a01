// The reserved region of the Windows viewer stub, the same layout as stub_region.S in a PE
// section of read-only data. Its bytes are rewritten by selfdoc-pack.
    .section .rdata$selfdoc_region,"dr"
    .balign 16
    .globl selfdocRegion
selfdocRegion:
    .ascii "SDOCREGN"
    .long 1
    .long 131155
    .zero 131155
