/* Free-list policy, white box: exact small lists, splitting of small and big
   blocks at the block granularity, and coalescing of adjacent garbage.  Each
   case carves a fixture of free blocks out of a live block, with the other
   lists set aside, then allocates and looks at the lists. */

#include "heap.h"
#include "rt_test.h"

#define G SYSTEM_BLKGRAN
#define W SYSTEM_W

typedef struct L_KeepDesc {
	LONGINT a[2];
} L_KeepDesc;
export LONGINT *L_KeepDesc__typ;
__TDESC(L_KeepDesc, 1, 0) = {__TDFLDS("KeepDesc", 16), {-8}};

static SYSTEM_PTR L_keep[4];
static void EnumPtrs(void (*P)(void *)) { __ENUMP(L_keep, 4, P); }

static LONGINT saved[SYSTEM_NSMALL + 2], savedBig;

static void SetListsAside(void)
{
	for (int i = 1; i <= SYSTEM_NSMALL; i++) saved[i] = SYSTEM_freeList[i], SYSTEM_freeList[i] = 0;
	savedBig = SYSTEM_bigBlocks;
	SYSTEM_bigBlocks = 0;
}

static void Append(LONGINT *list, LONGINT more)
{
	while (*list != 0) list = &SYSTEM_FREE_LINK(*list);
	*list = more;
}

static void PutListsBack(void)
{
	for (int i = 1; i <= SYSTEM_NSMALL; i++) Append(&SYSTEM_freeList[i], saved[i]);
	Append(&SYSTEM_bigBlocks, savedBig);
}

/* a live untyped block of total block size blksz becomes one free block */
static LONGINT Carve(LONGINT blksz)
{
	LONGINT b = (LONGINT)SYSTEM_NEWBLK(blksz - 4 * W) - W;
	CHECK_EQ(SYSTEM_BLOCK_SIZE(b), blksz);
	SetListsAside();
	SYSTEM_allocated -= blksz;
	SYSTEM_MakeFree(b, blksz);
	return b;
}

static LONGINT Alloc(LONGINT blksz) { return (LONGINT)SYSTEM_NEWBLK(blksz - 4 * W) - W; }

static LONGINT ListLength(LONGINT l)
{
	LONGINT n = 0;
	for (; l != 0; l = SYSTEM_FREE_LINK(l)) n++;
	return n;
}

static void Splitting(void)
{
	static const struct {
		LONGINT fixture, request;
		int restList; /* the rest's list: 0 none, 1..8 small, 9 big */
	} cases[] = {
		{4 * G, 2 * G, 2},   /* a small block splits, the rest goes to its exact list */
		{8 * G, 1 * G, 7},
		{2 * G, 2 * G, 0},   /* exact fit */
		{10 * G, 1 * G, 9},  /* a big block serving a small request stays big */
		{10 * G, 2 * G, 8},  /* ... or drops to the largest small list */
		{10 * G, 10 * G, 0}, /* ... or leaves the lists entirely */
		{20 * G, 11 * G, 9},
	};
	for (unsigned c = 0; c < sizeof cases / sizeof cases[0]; c++) {
		LONGINT fx = cases[c].fixture, rq = cases[c].request, rest = fx - rq;
		LONGINT b = Carve(fx);
		LONGINT got = Alloc(rq);
		CHECK_EQ(got, b + rest); /* the upper end of the block is handed out */
		for (int i = 1; i <= SYSTEM_NSMALL; i++) CHECK_EQ(ListLength(SYSTEM_freeList[i]), i == cases[c].restList);
		CHECK_EQ(ListLength(SYSTEM_bigBlocks), cases[c].restList == 9);
		if (rest > 0) {
			CHECK_EQ(SYSTEM_WORD(b + W), rest);
			CHECK(cases[c].restList == 9 ? SYSTEM_bigBlocks == b : SYSTEM_freeList[cases[c].restList] == b);
		}
		PutListsBack();
		CHECK_HEAP();
	}
}

/* records by size: the list that serves them */
static void RecordLists(void)
{
	LONGINT b = Carve(2 * G);
	SYSTEM_MakeFree(Alloc(G), G); /* now one block of G on list 1, one of G ... */
	SYSTEM_allocated -= G;
	CHECK_EQ(ListLength(SYSTEM_freeList[1]), 2);
	SYSTEM_PTR r;
	__NEW(r, L_KeepDesc); /* 16 bytes: a block of G from list 1 */
	CHECK_EQ(ListLength(SYSTEM_freeList[1]), 1);
	CHECK((LONGINT)r - W == b || (LONGINT)r - W == b + G);
	PutListsBack();
	CHECK_HEAP();
}

/* two adjacent garbage blocks between live ones become one free block */
static void Coalescing(void)
{
	Carve(16 * G);
	L_keep[0] = (SYSTEM_PTR)(Alloc(2 * G) + W);
	LONGINT g1 = Alloc(2 * G), g2 = Alloc(3 * G);
	L_keep[1] = (SYSTEM_PTR)(Alloc(2 * G) + W);
	CHECK_EQ(g1, g2 + 3 * G);
	PutListsBack();
	SYSTEM_GC(0);
	LONGINT found = 0;
	for (LONGINT l = SYSTEM_freeList[5]; l != 0; l = SYSTEM_FREE_LINK(l)) found += l == g2;
	CHECK_EQ(found, 1);
	CHECK_EQ(SYSTEM_WORD(g2 + W), 5 * G);
	CHECK_HEAP();
}

/* the collector's lock: 0 allows both kinds of collection, 1 only those
   without stack scan, anything else none; an allocation that finds no block
   then grows the heap instead of collecting */
static void GcLock(void)
{
	static const struct {
		SHORTINT lock;
		int withStack, without;
	} cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 0, 0}, {-1, 0, 0}};
	for (unsigned c = 0; c < sizeof cases / sizeof cases[0]; c++) {
		SYSTEM_gclock = cases[c].lock;
		LONGINT before = SYSTEM_collections;
		SYSTEM_GC(1);
		CHECK_EQ(SYSTEM_collections - before, cases[c].withStack);
		before = SYSTEM_collections;
		SYSTEM_GC(0);
		CHECK_EQ(SYSTEM_collections - before, cases[c].without);
	}
	SYSTEM_gclock = 2;
	LONGINT heap = SYSTEM_heapsize, before = SYSTEM_collections;
	for (LONGINT n = 0; n < 2 * heap; n += G) {
		SYSTEM_PTR r;
		__NEW(r, L_KeepDesc);
		(void)r;
	}
	CHECK_EQ(SYSTEM_collections, before);
	CHECK(SYSTEM_heapsize >= 2 * heap);
	SYSTEM_gclock = 0;
	CHECK_HEAP();
}

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("L", EnumPtrs);
	__INITYP(L_KeepDesc, L_KeepDesc, 0);
	/* BEGIN */
	Splitting();
	RecordLists();
	Coalescing();
	GcLock();
	RT_DONE();
	__FINI;
}
