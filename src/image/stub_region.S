// The reserved region of the viewer stub (layout in stub_region.h). Its bytes are
// rewritten by selfdoc-pack; the compiler never sees them.
    .section .rodata.selfdoc_region,"a",@progbits
    .balign 16
    .globl selfdocRegion
    .hidden selfdocRegion
    .type selfdocRegion, @object
    .size selfdocRegion, 131171
selfdocRegion:
    .ascii "SDOCREGN"
    .long 1
    .long 131155
    .zero 131155

    .section .note.GNU-stack,"",@progbits
