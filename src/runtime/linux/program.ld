/* The layout of a viewer stub: code and constants in one read-only, executable segment;
   data, then the reserved region, then zero-filled memory in one writable segment. The
   region's header is the last byte of the file that the data segment maps, so a packed
   program is the stub up to that header, the title and the image; everything after it in
   memory (the unused region, .bss) the loader fills with zeros. */
ENTRY(_start)

PHDRS
{
  text PT_LOAD FILEHDR PHDRS FLAGS(5);
  data PT_LOAD FLAGS(6);
  stack PT_GNU_STACK FLAGS(6);
}

SECTIONS
{
  . = 0x400000 + SIZEOF_HEADERS;
  .text : { *(.text.unlikely .text.unlikely.*) *(.text.startup .text.startup.*) *(.text .text.*) } :text
  .iplt : { *(.iplt) } :text
  .rodata : { *(.rodata .rodata.*) } :text
  .rela.dyn : { *(.rela.*) } :text
  .init_array : {
    PROVIDE_HIDDEN(__init_array_start = .);
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    PROVIDE_HIDDEN(__init_array_end = .);
  } :text

  . = ALIGN(CONSTANT(MAXPAGESIZE)) + (. & (CONSTANT(MAXPAGESIZE) - 1));
  .got : { *(.got) *(.igot) } :data
  .got.plt : { *(.got.plt) *(.igot.plt) } :data
  .data : { *(.data .data.*) } :data
  .selfdoc.region : { KEEP(*(.selfdoc.region)) } :data
  .selfdoc.space : { KEEP(*(.selfdoc.space)) } :data
  .bss : { *(.bss .bss.*) *(COMMON) } :data

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gcc_except_table*) }
}
