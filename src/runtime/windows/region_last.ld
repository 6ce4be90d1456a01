/* Added to the linker's own script: the reserved region's section after every other, so that
   its bytes end the file and the packer can cut them short. */
SECTIONS
{
  .selfdoc BLOCK(__section_alignment__) : { *(.selfdoc) }
}
INSERT AFTER .reloc;
