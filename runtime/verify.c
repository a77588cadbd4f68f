/* verify.c: the test hooks of the kernel: a heap verifier, and the stress
   mode that collects at every allocation.  Both are switched on by the
   environment at start-up: PELK_GC_STRESS=1 and PELK_GC_VERIFY=1. */

#include <stdio.h>
#include <stdlib.h>

#include "heap.h"

BOOLEAN SYSTEM_stress, SYSTEM_verify;

#define G SYSTEM_BLKGRAN
#define W SYSTEM_W

static BOOLEAN EnvFlag(const char *name)
{
	const char *v = getenv(name);
	return v != 0 && v[0] != 0 && v[0] != '0';
}

void SYSTEM_ReadTestHooks(void)
{
	SYSTEM_stress = EnvFlag("PELK_GC_STRESS");
	SYSTEM_verify = EnvFlag("PELK_GC_VERIFY");
}

static int Fault(int faults, const char *what, LONGINT adr)
{
	if (faults == 0) fprintf(stderr, "heap verifier: %s at %#lx\n", what, (unsigned long)adr);
	return faults + 1;
}

/* While the lists are checked, the sentinel word of every free block that the
   heap walk found carries a note: FOUND, then LISTED once a list reached it. */
#define SENT(b) SYSTEM_WORD((b) + 2 * W)
#define FOUND (-W + 1)
#define LISTED (-W + 3)

static void NoteFreeBlocks(LONGINT from, LONGINT to)
{
	for (LONGINT c = SYSTEM_heap; c != 0; c = SYSTEM_CHUNK_NEXT(c))
		for (LONGINT b = SYSTEM_CHUNK_FIRST(c); b < SYSTEM_CHUNK_END(c); b += SYSTEM_BLOCK_SIZE(b))
			if (SYSTEM_WORD(b) == b + W && SENT(b) == from) SENT(b) = to;
}

/* Walks one free list: every member is a free block of the heap, of the list's
   size range, and on no other list (a cycle shows as a second listing). */
static int CheckList(int faults, LONGINT head, LONGINT minsz, LONGINT maxsz, LONGINT *bytes)
{
	for (LONGINT b = head; b != 0; b = SYSTEM_FREE_LINK(b)) {
		if (b <= SYSTEM_heap || b >= SYSTEM_heapend || b % W != 0)
			return Fault(faults, "free-list member outside the heap", b);
		if (SYSTEM_WORD(b) == b + W && SENT(b) == LISTED)
			return Fault(faults, "a free block is on more than one list", b);
		if (SYSTEM_WORD(b) != b + W || SENT(b) != FOUND)
			return Fault(faults, "free-list member is no free block", b);
		SENT(b) = LISTED;
		LONGINT size = SYSTEM_WORD(b + W);
		if (size < minsz || size > maxsz) faults = Fault(faults, "free block on the wrong list", b);
		*bytes += size;
	}
	return faults;
}

int SYSTEM_VerifyHeap(void)
{
	int faults = 0;
	LONGINT area = 0, prevEnd = 0;
	for (LONGINT c = SYSTEM_heap; c != 0; c = SYSTEM_CHUNK_NEXT(c)) {
		if (c < prevEnd) faults = Fault(faults, "chunks out of address order", c);
		LONGINT b = SYSTEM_CHUNK_FIRST(c), end = SYSTEM_CHUNK_END(c);
		area += end - b;
		while (b < end) {
			LONGINT tag = SYSTEM_WORD(b);
			if (tag & 1) faults = Fault(faults, "mark bit left set", b);
			LONGINT size = SYSTEM_WORD(tag & ~1L);
			if (size < G || size % G != 0 || size > end - b) {
				faults = Fault(faults, "block size breaks the tiling", b);
				break;
			}
			b += size;
		}
		if (SYSTEM_CHUNK_NEXT(c) == 0 && end != SYSTEM_heapend)
			faults = Fault(faults, "heap end is not the last chunk's end", c);
		prevEnd = end;
	}
	if (area != SYSTEM_heapsize) faults = Fault(faults, "heap size differs from the chunks' areas", SYSTEM_heapsize);
	if (faults != 0) return faults;

	/* a free block kept alive by a stack candidate is on no list: allowed */
	LONGINT bytes = 0;
	NoteFreeBlocks(-W, FOUND);
	for (int i = 1; i <= SYSTEM_NSMALL; i++) faults = CheckList(faults, SYSTEM_freeList[i], i * G, i * G, &bytes);
	faults = CheckList(faults, SYSTEM_bigBlocks, (SYSTEM_NSMALL + 1) * G, SYSTEM_MAXBLK, &bytes);
	NoteFreeBlocks(FOUND, -W);
	NoteFreeBlocks(LISTED, -W);
	if (SYSTEM_freeList[SYSTEM_NSMALL + 1] != 1) faults = Fault(faults, "small-list end marker lost", 0);
	if (faults == 0 && SYSTEM_heapsize - bytes != SYSTEM_allocated)
		faults = Fault(faults, "allocated differs from the heap minus the free lists", SYSTEM_allocated);
	return faults;
}
