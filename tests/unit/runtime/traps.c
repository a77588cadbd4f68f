/* One trap per run, named by the argument: the halt hook prints the code
   (and the assertion code), and the process ends with the code as status. */

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>

#include "SYSTEM.h"

typedef struct X_BaseDesc {
	LONGINT a;
} X_BaseDesc;
typedef struct X_ExtDesc {
	LONGINT a, b;
} X_ExtDesc;
typedef struct X_BadDesc {
	LONGINT a;
} X_BadDesc;
typedef struct X_NodeDesc *X_Node;
typedef struct X_NodeDesc {
	X_Node next;
	LONGINT pad[6];
} X_NodeDesc;
export LONGINT *X_BaseDesc__typ, *X_ExtDesc__typ, *X_BadDesc__typ, *X_NodeDesc__typ;
/* The pointer list holds just its sentinel, as the record has no pointers to trace. */
__TDESC(X_BaseDesc, 1, 0) = {__TDFLDS("BaseDesc", 8), {-8}};
__TDESC(X_ExtDesc, 1, 0) = {__TDFLDS("ExtDesc", 16), {-8}};
__TDESC(X_BadDesc, 1, 0) = {__TDFLDS("BadDesc", 12), {-8}}; /* the compiler's size and C's differ */
__TDESC(X_NodeDesc, 1, 1) = {__TDFLDS("NodeDesc", 56), {0, -16}};

/* A traced global: what hangs on it stays reachable, so the out_of_memory case leaves the
   collector nothing to free there. */
static X_Node X_keep;
static void *X_m; /* the module, for descriptor initialisation outside the body */
static void EnumPtrs(void (*P)(void *)) { P(X_keep); }

/* Code -1 stands for a failed assertion, whose own number is in SYSTEM_assert. The flush gets the
   line out before the process ends, even when stdout is a pipe. */
static void Hook(LONGINT n)
{
	if (n == -1) printf("halt %ld assert %ld\n", (long)n, (long)SYSTEM_assert);
	else printf("halt %ld\n", (long)n);
	fflush(stdout);
}

/* volatile keeps the compiler from evaluating the failing operands itself. */
static volatile LONGINT ten = 10, minus1 = -1, big = 1L << 40, zero = 0;

static LONGINT NoReturn(void) { __RETCHK; }

/* Each name selects one case that should not return. The object p has dynamic type X_BaseDesc, so
   every guard below that asks for X_ExtDesc must fail. */
static void Run(const char *c)
{
	LONGINT a[10];
	X_BaseDesc *p;
	__NEW(p, X_BaseDesc);
	/* __GUARDR is not handed a tag, unlike __GUARDEQR; the variable follows the naming of a VAR
	   record's tag parameter. */
	LONGINT *p__typ = __TYPEOF(p);
	void *m = X_m;
	/* Index 10 is the first one outside an array of length 10. */
	if (!strcmp(c, "index_eq")) a[__X(ten, 10)] = 1;
	if (!strcmp(c, "index_neg")) a[__X(minus1, 10)] = 1;
	if (!strcmp(c, "index_f")) a[__XF(ten, 10)] = 1;
	if (!strcmp(c, "retchk")) (void)NoReturn();
	if (!strcmp(c, "casechk")) switch (ten) { case 1: break; default: __CASECHK; }
	if (!strcmp(c, "guardp")) __GUARDP(p, X_ExtDesc, 1)->b = 1;
	if (!strcmp(c, "guarda")) __GUARDA(p, X_ExtDesc, 1)->b = 1;
	if (!strcmp(c, "guardr")) __GUARDR(p, X_ExtDesc, 1).b = 1;
	if (!strcmp(c, "guardeqp")) __GUARDEQP(p, X_ExtDesc).a = 1;
	if (!strcmp(c, "guardeqr")) __GUARDEQR(p, p__typ, X_ExtDesc).a = 1;
	if (!strcmp(c, "withchk")) __WITHCHK;
	if (!strcmp(c, "short")) a[0] = __SHORT(big, 2147483648L);
	if (!strcmp(c, "shortf")) a[0] = __SHORTF(big, 2147483648L);
	/* 10 * 30 = 300 is above the largest CHAR, 255. */
	if (!strcmp(c, "chr")) a[0] = __CHR(ten * 30);
	if (!strcmp(c, "chrf")) a[0] = __CHRF(minus1);
	if (!strcmp(c, "interrupted")) {
		/* The flag alone stops nothing here; the allocation that follows is where the interrupt
		   should be noticed. */
		SYSTEM_interrupted = 1;
		__NEW(p, X_BaseDesc);
	}
	if (!strcmp(c, "initype_size")) __INITYP(X_BadDesc, X_BadDesc, 0);
	/* Levels run from 0 to 15, so 16 is the first one refused. */
	if (!strcmp(c, "initype_level16")) __INITYP(X_ExtDesc, X_BaseDesc, 16);
	if (!strcmp(c, "newarr_zero")) (void)SYSTEM_NEWARR(NIL, 1, 1, 1, 1, zero);
	if (!strcmp(c, "newarr_negative")) (void)SYSTEM_NEWARR(NIL, 1, 1, 2, 2, ten, minus1);
	/* 2^40 * 2^40 elements is 2^80, far beyond a LONGINT, even before the element size is counted. */
	if (!strcmp(c, "newarr_overflow")) (void)SYSTEM_NEWARR(POINTER__typ, 8, 8, 2, 2, big, big);
	if (!strcmp(c, "newblk_negative")) (void)SYSTEM_NEWBLK(minus1);
	if (!strcmp(c, "newblk_overflow")) (void)SYSTEM_NEWBLK(0x7ffffffffffffff0L);
	if (!strcmp(c, "assert")) __ASSERT(ten == 9, 7);
	if (!strcmp(c, "halt42")) __HALT(42);
	if (!strcmp(c, "out_of_memory")) {
		/* Caps the address space at 64 MB so that the endless list below soon runs into it. */
		struct rlimit rl = {64L << 20, 64L << 20};
		setrlimit(RLIMIT_AS, &rl);
		for (;;) {
			X_Node n;
			__NEW(n, X_NodeDesc);
			n->next = X_keep;
			X_keep = n;
		}
	}
	/* Reached when the chosen case did not trap, or when no case has the given name. */
	printf("no trap for %s (a[0] = %ld)\n", c, (long)a[0]);
}

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("X", EnumPtrs);
	__INITYP(X_BaseDesc, X_BaseDesc, 0);
	__INITYP(X_ExtDesc, X_BaseDesc, 1);
	__INITYP(X_NodeDesc, X_NodeDesc, 0);
	/* BEGIN */
	X_m = m;
	/* Installed after the type descriptors are set up, so it reports the traps raised by Run. */
	SYSTEM_Halt = Hook;
	if (argc > 1) Run(argv[1]);
	__FINI;
}
