// The entry of a stub that carries its viewer deflated: selfdocLoadViewer (code_loader.cpp)
// puts the viewer in place and answers its entry, which then starts on the very stack the
// kernel set up (argc, argv, envp, the auxiliary vector), as if the kernel had started it.
    .text
    .globl _start
    .type _start, %function
_start:
    mov x19, sp
    mov x0, x19
    bl selfdocLoadViewer
    mov sp, x19
    br x0
    .size _start, . - _start

    .section .note.GNU-stack,"",@progbits
