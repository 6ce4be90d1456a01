// The entry of a stub that carries its viewer deflated: selfdocLoadViewer (code_loader.cpp)
// puts the viewer in place and answers its entry, which then starts on the very stack the
// kernel set up (argc, argv, envp, the auxiliary vector), as if the kernel had started it.
    .text
    .globl _start
    .type _start, @function
_start:
    mov %rsp, %rbx
    and $-16, %rsp
    mov %rbx, %rdi
    call selfdocLoadViewer
    mov %rbx, %rsp
    xor %edx, %edx  // no function for the viewer to register at exit
    jmp *%rax
    .size _start, . - _start

    .section .note.GNU-stack,"",@progbits
