/* The start and the end of the DOS viewer, 16-bit real-mode code for a 386 or later.

   DOS loads the program (program.ld) with CS = DS = ES = SS = its PSP's segment, the stack
   on a small boot stack inside the file. The start then, before any compiled code runs:
     1. checks for a 386, and that DOS gave the program the memory it needs;
     2. in real mode gives DS, ES, FS, GS and SS a 4 GB limit ("unreal mode"), so that the
        compiled code's 32-bit offsets reach the reserved region above the first 64 KB;
        in virtual-8086 mode, where that cannot be done, runs on when everything the program
        uses lies in the first 64 KB and ends otherwise;
     3. moves the region's used bytes from where DOS loaded them (just after the data) up to
        their place above the zero-filled memory, zeroes that memory, and takes the real
        stack;
     4. sets the critical-error handler (a device or disk error fails the call, so the
        program can say so) and the Ctrl+C handler (ignored: the viewer reads its keys from
        the BIOS and ends only on its own keys);
     5. runs the static constructors and dosMain, and ends with its status (21h, 4Ch).
   Every refusal is one line on standard output (21h, 09h) and the status 1. */

    .code16
    .section .text.start,"ax",@progbits
    .globl _start
_start:
    cld
    /* An 8086 keeps flags bits 12-15 set, a 286 in real mode keeps them clear. */
    pushf
    popw %ax
    andw $0x0FFF, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je .Lnot386
    movw $0x7000, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    testw $0x7000, %ax
    jz .Lnot386
    movzwl %sp, %esp  /* compiled code addresses the stack through all of ESP */

    /* The paragraphs DOS gave: the PSP's word 2 is the segment just past them. */
    movw 2, %ax
    movw %cs, %bx
    subw %bx, %ax
    cmpw $__memory_paragraphs, %ax
    jb .Lno_memory

    /* The region's used bytes (app/dos_main.cpp), compiled code run on the boot stack. */
    pushl $__region_loaded
    calll dosRegionUsedBytes
    addl $4, %esp
    movl %eax, %ecx
    smsw %ax
    testb $1, %al
    jz .Lreal_mode
    /* Virtual-8086 mode: everything must lie below 64 KB. */
    leal selfdocRegion(%ecx), %eax
    cmpl $0x10000, %eax
    ja .Lneeds_real_mode
    jmp .Lmove

.Lreal_mode:
    cli
    xorl %eax, %eax
    movw %cs, %ax
    shll $4, %eax
    addl $gdt, %eax
    movl %eax, gdt_pointer + 2
    lgdtl gdt_pointer
    movl %cr0, %eax
    orb $1, %al
    movl %eax, %cr0
    jmp 3f
3:  movw $8, %bx
    movw %bx, %ds
    movw %bx, %es
    movw %bx, %fs
    movw %bx, %gs
    movw %bx, %ss
    andb $0xFE, %al
    movl %eax, %cr0
    jmp 4f
4:  movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %fs
    movw %ax, %gs
    movw %ax, %ss
    sti

.Lmove:
    /* Backwards, since the place is above where DOS put them. */
    std
    leal __region_loaded - 1(%ecx), %esi
    leal selfdocRegion - 1(%ecx), %edi
    rep movsb (%esi), %es:(%edi)
    cld
    /* The zero-filled memory lies where the region was loaded; it is cleared after the
       move, and the stack is in it. */
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorb %al, %al
    rep stosb %al, %es:(%edi)
    movl $__stack_top, %esp
    xorl %ebp, %ebp

    movw $0x2524, %ax
    movw $critical_error, %dx
    int $0x21
    movw $0x2523, %ax
    movw $control_c, %dx
    int $0x21

    movl $__init_array_start, %esi
5:  cmpl $__init_array_end, %esi
    jae 6f
    pushl %esi
    calll *(%esi)
    popl %esi
    addl $4, %esi
    jmp 5b
6:  calll dosMain
    movb $0x4C, %ah
    int $0x21

.Lnot386:
    movw $not386, %dx
    jmp .Lrefuse
.Lno_memory:
    /* "... needs NNN KB.": the kilobytes, rounded up, in decimal before the line's end. */
    movw $no_memory, %dx
    movb $0x09, %ah
    int $0x21
    movw $__memory_kilobytes, %ax
    movl $no_memory_end, %edi
    movw $10, %bx
7:  xorw %dx, %dx
    divw %bx
    addb $'0', %dl
    decl %edi
    movb %dl, (%edi)
    testw %ax, %ax
    jnz 7b
    movw %di, %dx
    jmp .Lrefuse
.Lneeds_real_mode:
    movw $needs_real_mode, %dx
.Lrefuse:
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

/* DOS's critical-error handler: "fail" the call, which then returns its error. */
critical_error:
    movb $3, %al
    iret

control_c:
    iret

    /* Written into: the memory figure is put in its place. */
    .section .data.start,"aw",@progbits
not386:
    .ascii "This program needs a 386 or later.\r\n$"
no_memory:
    .ascii "Not enough free memory: this program needs $"
    .ascii "     "
no_memory_end:
    .ascii " KB.\r\n$"
needs_real_mode:
    .ascii "This document needs DOS in real mode: start it without EMM386 or Windows.\r\n$"

    .balign 8
gdt:
    .quad 0
    /* Data, read and write, base 0, limit 4 GB in pages, 16-bit (the stack stays SP). */
    .word 0xFFFF, 0x0000
    .byte 0x00, 0x92, 0x8F, 0x00

    .balign 4
gdt_pointer:
    .word 15
    .long 0
    .section .note.GNU-stack,"",@progbits
