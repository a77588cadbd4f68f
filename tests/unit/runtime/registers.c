/* Roots in callee-saved registers: six lists whose only references live in
   rbx, rbp and r12 .. r15 survive collections started by allocations and
   collections called directly, while garbage of the same size is allocated
   into any block they would free.  A finaliser on every head would run if a
   collection lost its list. */

#include "SYSTEM.h"
#include "rt_regs.h"
#include "rt_test.h"

#define LEN 100

typedef struct G_NodeDesc *G_Node;
typedef struct G_NodeDesc {
	G_Node next;
	LONGINT val, pad[4];
} G_NodeDesc;

export LONGINT *G_NodeDesc__typ;
__TDESC(G_NodeDesc, 1, 1) = {__TDFLDS("NodeDesc", 48), {0, -16}};

static long G_churn;
static int G_finalised;

static void Finalise(SYSTEM_PTR obj)
{
	(void)obj;
	G_finalised++;
}

static G_Node NewNode(LONGINT val, G_Node next)
{
	G_Node n;
	__NEW(n, G_NodeDesc);
	n->val = val;
	n->next = next;
	return n;
}

/* list r holds the values 1000 r + LEN - 1 down to 1000 r */
static LONGINT __attribute__((noinline)) BuildList(LONGINT r)
{
	G_Node p = NIL;
	for (LONGINT i = 0; i < LEN; i++) p = NewNode(1000 * r + i, p);
	SYSTEM_REGFIN(p, Finalise);
	return (LONGINT)p;
}

static long CountList(LONGINT r, LONGINT head)
{
	long ok = 0;
	LONGINT expect = 1000 * r + LEN - 1;
	for (G_Node p = (G_Node)head; p != NIL && ok < LEN; p = p->next, expect--) ok += p->val == expect;
	return ok;
}

static void __attribute__((noinline)) Churn(long n)
{
	for (long i = 0; i < n; i++) (void)NewNode(-1, NIL);
}

/* runs while the lists are referenced from the registers alone */
static void Work(void)
{
	for (int round = 0; round < 10; round++) {
		Churn(G_churn / 10);
		rt_ScrubStack(); /* the direct collection's frames hold no stale copies */
		SYSTEM_GC(1);
	}
}

#if defined(__x86_64__)
/* main's own frame may lie above the end of the scanned range (the address of
   its argv), so the lists are kept in this frame, as module bodies keep their
   data in globals and procedures */
static void __attribute__((noinline)) HeldOnlyInRegisters(long scale)
{
	LONGINT held[RT_REGS];
	G_churn = scale > 0 ? 200000 : 2000;
	for (int r = 0; r < RT_REGS; r++) held[r] = BuildList(r);
	rt_ScrubStack();
	rt_HoldInRegisters(held, Work);
	CHECK_EQ(G_finalised, 0);
	for (int r = 0; r < RT_REGS; r++) CHECK_EQ(CountList(r, held[r]), LEN);
	CHECK_HEAP();
}
#endif

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("G", 0);
	__INITYP(G_NodeDesc, G_NodeDesc, 0);
	/* BEGIN */
#if defined(__x86_64__)
	HeldOnlyInRegisters(rt_scale(argc, argv, 1));
#endif
	RT_DONE();
	__FINI;
}
