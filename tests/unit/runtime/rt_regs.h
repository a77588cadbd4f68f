/* rt_regs.h: runs a procedure while six values live nowhere but in the
   callee-saved registers rbx, rbp, r12, r13, r14 and r15 (x86_64 only).

   Written in assembly so that no C compiler decides where the values live:
   rt_HoldInRegisters(v, work) loads v[0..5] into the six registers, clears
   v[0..5], calls work, and stores the registers back into v.  Its own frame
   holds only the caller's register values and the address of v, so during
   work a collector finds the six values only if it looks at the registers
   (or at the frames of callees that happened to save them).  Include it in
   one unit of a program. */

#ifndef RT_REGS_H
#define RT_REGS_H

#if defined(__x86_64__)
#define RT_REGS 6

void rt_HoldInRegisters(LONGINT v[RT_REGS], void (*work)(void));

__asm__(".pushsection .text\n"
        ".globl rt_HoldInRegisters\n"
        ".type rt_HoldInRegisters, @function\n"
        "rt_HoldInRegisters:\n"
        "\tpushq %rbx\n\tpushq %rbp\n\tpushq %r12\n\tpushq %r13\n\tpushq %r14\n\tpushq %r15\n"
        "\tpushq %rdi\n" /* seven pushes: the stack is 16-aligned again for the call */
        "\tmovq 0(%rdi), %rbx\n\tmovq 8(%rdi), %rbp\n\tmovq 16(%rdi), %r12\n"
        "\tmovq 24(%rdi), %r13\n\tmovq 32(%rdi), %r14\n\tmovq 40(%rdi), %r15\n"
        "\tmovq $0, 0(%rdi)\n\tmovq $0, 8(%rdi)\n\tmovq $0, 16(%rdi)\n"
        "\tmovq $0, 24(%rdi)\n\tmovq $0, 32(%rdi)\n\tmovq $0, 40(%rdi)\n"
        "\tcall *%rsi\n"
        "\tpopq %rdi\n"
        "\tmovq %rbx, 0(%rdi)\n\tmovq %rbp, 8(%rdi)\n\tmovq %r12, 16(%rdi)\n"
        "\tmovq %r13, 24(%rdi)\n\tmovq %r14, 32(%rdi)\n\tmovq %r15, 40(%rdi)\n"
        "\tpopq %r15\n\tpopq %r14\n\tpopq %r13\n\tpopq %r12\n\tpopq %rbp\n\tpopq %rbx\n"
        "\tret\n"
        ".size rt_HoldInRegisters, .-rt_HoldInRegisters\n"
        ".popsection\n");

/* overwrites the stack below the caller, where earlier frames left copies of
   values that should now live in registers alone */
static void __attribute__((noinline)) rt_ScrubStack(void)
{
	volatile LONGINT junk[16384];
	for (int i = 0; i < 16384; i++) junk[i] = 0;
	(void)junk[0];
}
#endif

#endif
