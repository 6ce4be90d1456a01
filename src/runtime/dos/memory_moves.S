/* memcpy, memmove and memset for the DOS program. The compiler's own form of these loops is
   a string instruction with 16-bit addresses (SI, DI), which cannot reach the region above
   64 KB; here each has its 32-bit address size written out. The other memory functions are
   the common runtime's. Called as the compiled code calls: 32-bit return address, arguments
   on the stack, the answer in EAX, EBX ESI EDI EBP kept. */
    .code16
    .text

    /* memcpy is memmove: its forward copy is what memcpy does. */
    .section .text.memmove,"ax",@progbits
    .globl memcpy
    .globl memmove
memcpy:
memmove:
    pushl %esi
    pushl %edi
    movl 12(%esp), %edi
    movl 16(%esp), %esi
    movl 20(%esp), %ecx
    movl %edi, %eax
    cmpl %esi, %edi
    jbe 1f
    /* The target is above the source: copy from the end down. */
    leal -1(%esi,%ecx), %esi
    leal -1(%edi,%ecx), %edi
    std
    rep movsb (%esi), %es:(%edi)
    cld
    jmp 2f
1:  rep movsb (%esi), %es:(%edi)
2:  popl %edi
    popl %esi
    retl

    .section .text.memset,"ax",@progbits
    .globl memset
memset:
    pushl %edi
    movl 8(%esp), %edi
    movb 12(%esp), %al
    movl 16(%esp), %ecx
    pushl %edi
    rep stosb %al, %es:(%edi)
    popl %eax
    popl %edi
    retl

    .section .note.GNU-stack,"",@progbits
