// The program's entry: the kernel leaves argc, argv, envp and the auxiliary vector on the
// stack. selfdocStartProcess reads the environment and runs the static constructors; then
// main(argc, argv, envp), and exit with what it answers. Signal handlers return through the
// kernel's own trampoline, so there is no restorer here.
    .text
    .globl _start
    .type _start, %function
_start:
    mov x29, #0
    mov x30, #0
    mov x19, sp
    mov x0, x19
    bl selfdocStartProcess
    ldr x0, [x19]
    add x1, x19, #8
    add x2, x1, x0, lsl #3
    add x2, x2, #8
    bl main
    bl exit
    .size _start, . - _start

    .section .note.GNU-stack,"",@progbits
