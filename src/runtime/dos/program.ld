/* The DOS viewer stub: an MZ program whose memory is its PSP's segment (CS = DS = ES = SS),
   the code linked at 100h, after the PSP, as in a .COM program.

     file                         memory, offsets from the PSP
     MZ header (32 bytes)         0      PSP
     code, constants, data        100h   code, constants, data
     region: header, title and    ...    zero-filled memory and the stack (below 64 KB)
       image header, then the            region: header, title, image (capacity)
       image the packer writes

   DOS loads the file after the header and nothing else; the start (start.S) moves the
   region's used bytes up to their place and zeroes the memory below them. The header names
   no relocations and asks for no memory beyond the file: the start checks what DOS gave.
   selfdoc-pack appends the title and the image and sets the header's two size fields. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

kBootStack = 256;
kStack = 12288;  /* the inflater's tables at start-up, the viewer's calls after */

SECTIONS
{
  .mz 0 : AT(0) {
    SHORT(0x5A4D)                        /* "MZ" */
    SHORT(__file_size % 512)             /* bytes in the last 512-byte page */
    SHORT((__file_size + 511) / 512)     /* pages */
    SHORT(0)                             /* relocations */
    SHORT(2)                             /* header size in paragraphs */
    SHORT(0)                             /* paragraphs needed beyond the file */
    SHORT(0xFFFF)                        /* paragraphs wanted: all there is */
    SHORT(0xFFF0)                        /* SS, from the load segment: the PSP */
    SHORT(__boot_stack_top)              /* SP */
    SHORT(0)                             /* checksum */
    SHORT(_start)                        /* IP */
    SHORT(0xFFF0)                        /* CS, from the load segment: the PSP */
    SHORT(0x1C)                          /* relocation table */
    SHORT(0)                             /* overlay */
    LONG(0)
  }

  .text 0x100 : AT(0x20) {
    KEEP(*(.text.start))
    *(.text.unlikely .text.unlikely.*) *(.text.startup .text.startup.*) *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : {
    *(.data .data.*)
    . = ALIGN(2);
    . += kBootStack;
    __boot_stack_top = .;
    . = ALIGN(16);
  }
  __region_loaded = .;

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(4);
    . += kStack;
    __stack_top = .;
    . = ALIGN(16);
    __bss_end = .;
  }
  .selfdoc.region : AT(LOADADDR(.data) + SIZEOF(.data)) { KEEP(*(.selfdoc.region)) }
  .selfdoc.space (NOLOAD) : { KEEP(*(.selfdoc.space)) }
  __memory_end = .;
  __memory_paragraphs = (__memory_end + 15) / 16;
  __memory_kilobytes = (__memory_end + 1023) / 1024;
  __file_size = LOADADDR(.selfdoc.region) + SIZEOF(.selfdoc.region);

  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.gcc_except_table*)
    *(.got .got.plt .rel.* .dynamic)
  }
}
ASSERT(__stack_top <= 0x10000, "code, data and stack must fit the first 64 KB")
ASSERT(selfdocRegion == __bss_end, "the region follows the zero-filled memory")
