// The program's entry: the kernel leaves argc, argv, envp and the auxiliary vector on the
// stack. selfdocStartProcess reads the environment and runs the static constructors; then
// main(argc, argv, envp), and exit with what it answers.
    .text
    .globl _start
    .type _start, @function
_start:
    xor %ebp, %ebp
    mov %rsp, %rbx
    and $-16, %rsp
    mov %rbx, %rdi
    call selfdocStartProcess
    mov (%rbx), %edi
    lea 8(%rbx), %rsi
    lea 16(%rbx,%rdi,8), %rdx
    call main
    mov %eax, %edi
    call exit
    hlt
    .size _start, . - _start

// Where a signal handler returns to: the kernel restores the interrupted context.
    .globl selfdocSignalReturn
    .hidden selfdocSignalReturn
    .type selfdocSignalReturn, @function
selfdocSignalReturn:
    mov $15, %eax  // rt_sigreturn
    syscall
    .size selfdocSignalReturn, . - selfdocSignalReturn

    .section .note.GNU-stack,"",@progbits
