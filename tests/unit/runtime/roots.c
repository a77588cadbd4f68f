/* Roots on the stack and in registers: an interior pointer held only in a
   local keeps its record alive through collections with stack scan, and is
   not seen without it; a list whose only reference is in a callee-saved
   register survives many collections (registers.c tries all six). */

#include "SYSTEM.h"
#include "rt_regs.h"
#include "rt_test.h"

typedef struct R_NodeDesc *R_Node;
typedef struct R_NodeDesc {
	R_Node next;
	LONGINT val, pad[4];
} R_NodeDesc;

export LONGINT *R_NodeDesc__typ;
__TDESC(R_NodeDesc, 1, 1) = {__TDFLDS("NodeDesc", 48), {0, -16}};

static int finalised;
static void Finalise(SYSTEM_PTR obj)
{
	(void)obj;
	finalised++;
}

static R_Node NewNode(LONGINT val, R_Node next)
{
	R_Node n;
	__NEW(n, R_NodeDesc);
	n->val = val;
	n->next = next;
	return n;
}

static void __attribute__((noinline)) Churn(long n)
{
	for (long i = 0; i < n; i++) (void)NewNode(-1, NIL);
}

static void __attribute__((noinline)) InteriorOnStack(long churn)
{
	volatile LONGINT mid;
	R_Node p = NewNode(7, NIL);
	SYSTEM_REGFIN(p, Finalise);
	mid = (LONGINT)&p->pad[2];
	p = NIL;
	Churn(churn);
	SYSTEM_GC(1);
	CHECK_EQ(finalised, 0);
	CHECK_EQ(((R_Node)(mid - 32))->val, 7);
	SYSTEM_GC(0); /* the stack is no root here: the finaliser runs */
	CHECK_EQ(finalised, 1);
	CHECK_HEAP();
}

static R_Node __attribute__((noinline)) BuildList(void)
{
	R_Node p = NIL;
	for (LONGINT i = 0; i < 100; i++) p = NewNode(i, p);
	return p;
}

static long CountList(R_Node p)
{
	long ok = 0;
	for (LONGINT expect = 99; p != NIL; p = p->next, expect--) ok += p->val == expect;
	return ok;
}

static long R_churn;

static void Rounds(void)
{
	for (int i = 0; i < 10; i++) {
		Churn(R_churn / 10);
		SYSTEM_GC(1);
	}
}

#if defined(__x86_64__)
/* the list is referenced from nowhere but a callee-saved register (rbx) */
static void __attribute__((noinline)) InRegister(void)
{
	LONGINT held[RT_REGS] = {(LONGINT)BuildList()};
	rt_ScrubStack();
	rt_HoldInRegisters(held, Rounds);
	CHECK_EQ(CountList((R_Node)held[0]), 100);
	CHECK_HEAP();
}
#endif

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("R", 0);
	__INITYP(R_NodeDesc, R_NodeDesc, 0);
	/* BEGIN */
	long scale = rt_scale(argc, argv, 1);
	R_churn = scale > 0 ? 200000 : 2000;
	InteriorOnStack(R_churn);
#if defined(__x86_64__)
	InRegister();
#endif
	RT_DONE();
	__FINI;
}
