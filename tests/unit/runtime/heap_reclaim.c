/* Garbage is reclaimed, a long list is marked without recursion, and data
   reachable from globals, including through dynamic arrays, survive. */

#include <sys/resource.h>

#include "SYSTEM.h"
#include "rt_test.h"

typedef struct H_NodeDesc *H_Node;
typedef struct H_NodeDesc {
	H_Node next;
	LONGINT val;
} H_NodeDesc;

/* an element record with two traced pointers between other fields */
typedef struct H_Elem {
	LONGINT k;
	H_Node p;
	CHAR c;
	H_Node q;
} H_Elem;

typedef struct H_BigDesc {
	LONGINT a[12];
} H_BigDesc;

typedef struct {
	LONGINT len[1];
	H_Node data[1];
} *H_PtrArr;
typedef struct {
	LONGINT len[2];
	H_Elem data[1];
} *H_ElemArr;

static H_Node H_list;
static H_PtrArr H_ptrs;
static H_ElemArr H_elems;
export LONGINT *H_NodeDesc__typ, *H_Elem__typ, *H_BigDesc__typ;

static void EnumPtrs(void (*P)(void *))
{
	P(H_list);
	P(H_ptrs);
	P(H_elems);
}

__TDESC(H_NodeDesc, 1, 1) = {__TDFLDS("NodeDesc", 16), {0, -16}};
__TDESC(H_Elem, 1, 2) = {__TDFLDS("Elem", 32), {8, 24, -24}};
__TDESC(H_BigDesc, 1, 0) = {__TDFLDS("BigDesc", 96), {-8}};

static H_Node NewNode(LONGINT val, H_Node next)
{
	H_Node n;
	__NEW(n, H_NodeDesc);
	n->val = val;
	n->next = next;
	return n;
}

/* churn: allocations that become garbage at once, records and arrays */
static void Churn(long n)
{
	for (long i = 0; i < n; i++) {
		H_Node g = NewNode(-1, NIL);
		H_BigDesc *b;
		__NEW(b, H_BigDesc);
		b->a[0] = (LONGINT)g;
		if (i % 64 == 0) (void)SYSTEM_NEWARR(NIL, 1, 1, 1, 1, (LONGINT)(1000 + i % 5000));
	}
}

static void BoundedHeap(long scale)
{
	Churn(2000000 * scale);
	CHECK(SYSTEM_heapsize < 8L * 1024 * 1024);
	CHECK_HEAP();
}

static void LongList(long n)
{
	H_list = NIL;
	for (long i = 0; i < n; i++) H_list = NewNode(i, H_list);
	SYSTEM_GC(1);
	long count = 0, ok = 1;
	for (H_Node p = H_list; p != NIL; p = p->next, count++)
		if (p->val != n - 1 - count) ok = 0;
	CHECK_EQ(count, n);
	CHECK(ok);
	CHECK_HEAP();
	LONGINT before = SYSTEM_allocated;
	H_list = NIL;
	SYSTEM_GC(0);
	CHECK(SYSTEM_allocated < before - n / 2 * 32);
}

static void PointerArrays(long churn)
{
	H_ptrs = SYSTEM_NEWARR(POINTER__typ, 8, 8, 1, 1, (LONGINT)1000);
	H_elems = SYSTEM_NEWARR(H_Elem__typ, 32, 8, 2, 2, (LONGINT)30, (LONGINT)20);
	CHECK_EQ(H_ptrs->len[0], 1000);
	CHECK_EQ(H_elems->len[0], 30);
	CHECK_EQ(H_elems->len[1], 20);
	for (long i = 0; i < 1000; i++) H_ptrs->data[i] = NewNode(i, NIL);
	for (long i = 0; i < 600; i++) {
		H_elems->data[i].p = NewNode(10000 + i, NIL);
		H_elems->data[i].q = NewNode(20000 + i, NewNode(30000 + i, NIL));
	}
	Churn(churn);
	SYSTEM_GC(0);
	Churn(churn / 30);
	long bad = 0;
	for (long i = 0; i < 1000; i++) bad += H_ptrs->data[i]->val != i;
	for (long i = 0; i < 600; i++) {
		bad += H_elems->data[i].p->val != 10000 + i;
		bad += H_elems->data[i].q->val != 20000 + i || H_elems->data[i].q->next->val != 30000 + i;
	}
	CHECK_EQ(bad, 0);
	CHECK_HEAP();
}

/* the in-block pointer list of pointer arrays: offsets after the lengths */
static void ArrayDescriptors(void)
{
	static const struct {
		int nofdyn;
		LONGINT len0, len1, first, count;
	} cases[] = {
		{1, 3, 1, 8, 3},   /* one open dimension: 8, 16, 24, sentinel -32 */
		{2, 2, 3, 16, 6},  /* two open dimensions: the offsets start at 16 */
		{0, 3, 1, 0, 3},   /* a fixed array through a pointer: no lengths */
	};
	for (unsigned c = 0; c < sizeof cases / sizeof cases[0]; c++) {
		LONGINT *a = cases[c].nofdyn == 2
		                 ? SYSTEM_NEWARR(POINTER__typ, 8, 8, 2, 2, cases[c].len0, cases[c].len1)
		                 : SYSTEM_NEWARR(POINTER__typ, 8, 8, 1, cases[c].nofdyn, cases[c].len0);
		LONGINT *tag = __TYPEOF(a);
		for (LONGINT i = 0; i < cases[c].count; i++) CHECK_EQ(tag[1 + i], cases[c].first + 8 * i);
		CHECK_EQ(tag[1 + cases[c].count], -(cases[c].count + 1) * 8);
		CHECK(tag[0] % 32 == 0 && tag[0] >= 32);
	}
}

int main(int argc, char **argv)
{
	/* a recursive mark of the long list would need far more stack than this */
	struct rlimit rl = {1 << 20, 1 << 20};
	setrlimit(RLIMIT_STACK, &rl);
	__INIT(argc, argv);
	__REGMAIN("H", EnumPtrs);
	__INITYP(H_NodeDesc, H_NodeDesc, 0);
	__INITYP(H_Elem, H_Elem, 0);
	__INITYP(H_BigDesc, H_BigDesc, 0);
	/* BEGIN */
	long scale = rt_scale(argc, argv, 1);
	if (scale > 0) {
		BoundedHeap(scale);
		LongList(1000000 * scale);
	} else {
		Churn(20000);
		LongList(5000);
	}
	PointerArrays(scale > 0 ? 300000 : 3000);
	ArrayDescriptors();
	RT_DONE();
	__FINI;
}
