// The reserved region of the DOS viewer stub, the same layout as stub_region.S. DOS does not
// zero the memory it loads a program into, so the stub's file holds, after the header, the
// title, the packed word and the image's header as zeros: the start finds in them how many
// bytes to move (none of a document), and the viewer an image without lines. selfdoc-pack writes the title
// and the image from the same place, so a packed program holds only what it uses.
#include "image/region_capacity.h"

    .section .selfdoc.region,"aw",@progbits
    .balign 16
    .globl selfdocRegion
    .type selfdocRegion, @object
    .size selfdocRegion, 16 + SELFDOC_REGION_CAPACITY
selfdocRegion:
    .ascii "SDOCREGN"
    .long SELFDOC_REGION_VERSION
    .long SELFDOC_REGION_CAPACITY
    .zero 80 + 4 + 6

    .section .selfdoc.space,"aw",@nobits
    .skip SELFDOC_REGION_CAPACITY - 80 - 4 - 6

    .section .note.GNU-stack,"",@progbits
