/* The layout of the viewer inside a Linux stub that carries it deflated: linked to run at a
   fixed address the stub's loader maps (code_loader.cpp), code and constants from there, then
   from the next 64 KiB boundary (a page boundary for any page size Linux uses) data, the
   reserved region and zero-filled memory. It starts with its layout, seven addresses the
   build reads (deflate_code.cpp): its start, its entry, its region, the end of its code and
   constants, the start and the end of its data in the image, and the end of its memory. */
ENTRY(_start)

PHDRS
{
  code PT_LOAD FLAGS(5);
  data PT_LOAD FLAGS(6);
}

SECTIONS
{
  . = 0x10000000;
  .selfdoc.layout : {
    QUAD(ADDR(.selfdoc.layout)) QUAD(_start) QUAD(selfdocRegion) QUAD(selfdocCodeEnd)
    QUAD(selfdocDataStart) QUAD(selfdocDataEnd) QUAD(selfdocViewerEnd)
  } :code
  .text : { *(.text.unlikely .text.unlikely.*) *(.text.startup .text.startup.*) *(.text .text.*) } :code
  .iplt : { *(.iplt) } :code
  .rodata : { *(.rodata .rodata.*) } :code
  .rela.dyn : { *(.rela.*) } :code
  .init_array : {
    PROVIDE_HIDDEN(__init_array_start = .);
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    PROVIDE_HIDDEN(__init_array_end = .);
  } :code
  selfdocCodeEnd = .;

  . = ALIGN(0x10000);
  selfdocDataStart = .;
  .got : { *(.got) *(.igot) } :data
  .got.plt : { *(.got.plt) *(.igot.plt) } :data
  .data : { *(.data .data.*) } :data
  .selfdoc.region : { KEEP(*(.selfdoc.region)) } :data
  selfdocDataEnd = .;
  .selfdoc.space : { KEEP(*(.selfdoc.space)) } :data
  .bss : { *(.bss .bss.*) *(COMMON) } :data
  selfdocViewerEnd = .;

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gcc_except_table*) }
}
