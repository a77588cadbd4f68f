/* collector.c: mark and sweep with pointer reversal, the conservative stack
   scan, and finalisation. */

#include "heap.h"

LONGINT SYSTEM_mainfrm;
SYSTEM_FinNode SYSTEM_fin, SYSTEM_finPending, SYSTEM_finRunning;
LONGINT SYSTEM_gcdepth;     /* collections in progress, finalisers included */
LONGINT SYSTEM_collections; /* completed collections, for tests */

#define G SYSTEM_BLKGRAN
#define W SYSTEM_W
#define TAG(q) SYSTEM_WORD((q) - W)

/* Marks everything reachable from q without recursion: the descent stores the
   parent in the field it followed and the list position in the child's tag
   word (with the mark bit); the sentinel of a pointer list leads back to the
   descriptor, so every tag word is whole again when marking ends. */
static void Mark(LONGINT q)
{
	if (q == 0 || (TAG(q) & 1)) return;
	TAG(q) |= 1;
	LONGINT parent = 0, cursor = TAG(q) - 1 + W;
	for (;;) {
		LONGINT off = SYSTEM_WORD(cursor);
		if (off >= 0) {
			LONGINT fld = q + off, n = SYSTEM_WORD(fld);
			if (n != 0 && !(TAG(n) & 1)) {
				LONGINT ntag = TAG(n);
				TAG(n) = ntag | 1;
				TAG(q) = cursor + 1;
				SYSTEM_WORD(fld) = parent;
				parent = q;
				q = n;
				cursor = ntag;
			}
			cursor += W;
		} else {
			TAG(q) = cursor + off + 1;
			if (parent == 0) return;
			LONGINT child = q;
			q = parent;
			cursor = TAG(q) - 1;
			LONGINT fld = q + SYSTEM_WORD(cursor);
			parent = SYSTEM_WORD(fld);
			SYSTEM_WORD(fld) = child;
			cursor += W;
		}
	}
}

void SYSTEM_MarkP(void *p) { Mark((LONGINT)p); }

static void Sift(LONGINT l, LONGINT r, LONGINT *a)
{
	LONGINT i = l, x = a[l];
	for (;;) {
		LONGINT j = 2 * i + 1;
		if (j > r) break;
		if (j < r && a[j] < a[j + 1]) j++;
		if (x >= a[j]) break;
		a[i] = a[j];
		i = j;
	}
	a[i] = x;
}

static void HeapSort(LONGINT n, LONGINT *a)
{
	for (LONGINT l = n / 2 - 1; l >= 0; l--) Sift(l, n - 1, a);
	for (LONGINT r = n - 1; r > 0; r--) {
		LONGINT x = a[0];
		a[0] = a[r];
		a[r] = x;
		Sift(0, r - 1, a);
	}
}

/* One ordered walk over the heap: a sorted candidate keeps a block alive when
   it points anywhere from the block's data start to the block's end. */
static void MarkCandidates(LONGINT n, LONGINT *cand)
{
	LONGINT lim = cand[n - 1], i = 0;
	for (LONGINT chunk = SYSTEM_heap; chunk != 0 && chunk < lim; chunk = SYSTEM_CHUNK_NEXT(chunk)) {
		LONGINT adr = SYSTEM_CHUNK_FIRST(chunk), end = SYSTEM_CHUNK_END(chunk);
		if (end > lim) end = lim;
		while (adr < end) {
			LONGINT tag = SYSTEM_WORD(adr), size = SYSTEM_WORD(tag & ~1L);
			if (!(tag & 1)) {
				while (cand[i] < adr + W)
					if (++i == n) return;
				if (cand[i] < adr + size) Mark(adr + W);
			}
			adr += size;
		}
	}
}

static void SortAndMark(LONGINT n, LONGINT *cand)
{
	if (n == 0) return;
	HeapSort(n, cand);
	MarkCandidates(n, cand);
}

/* Every word from `from` (this frame when it is 0) to main's frame that falls
   inside the heap is a candidate; the candidate buffer itself is skipped. */
static void __attribute__((noinline)) MarkStack(volatile LONGINT *from, LONGINT *cand)
{
	volatile LONGINT here = 0;
	LONGINT p = from != 0 ? (LONGINT)from : (LONGINT)&here;
	LONGINT inc = p > SYSTEM_mainfrm ? -W : W, nofcand = 0;
	LONGINT bufLo = (LONGINT)cand, bufHi = (LONGINT)(cand + SYSTEM_NCAND);
	p &= ~(W - 1);
	while (inc > 0 ? p < SYSTEM_mainfrm : p > SYSTEM_mainfrm) {
		if (p < bufLo || p >= bufHi) {
			LONGINT v = SYSTEM_WORD(p);
			if (SYSTEM_heap < v && v < SYSTEM_heapend) {
				if (nofcand == SYSTEM_NCAND) {
					SortAndMark(nofcand, cand);
					nofcand = 0;
				}
				cand[nofcand++] = v;
			}
		}
		p += inc;
	}
	SortAndMark(nofcand, cand);
}

/* Heap pointers that live only in callee-saved registers must be seen.  An
   optimising compiler removes any trick that merely keeps locals alive, so on
   x86_64 the registers are stored into this frame explicitly and the scan
   starts at that store: the spill alone, not whatever registers the scan's
   own prologue happens to save, puts them in the range, and a test can tell.
   Elsewhere __builtin_unwind_init saves them in this frame, wherever the ABI
   puts its save area, so the scan starts in the deeper frame of MarkStack. */
static void __attribute__((noinline)) SpillRegistersAndMarkStack(void)
{
	LONGINT cand[SYSTEM_NCAND];
#if defined(__x86_64__)
	volatile LONGINT regs[6];
	__asm__ volatile("movq %%rbx, 0(%0)\n\tmovq %%rbp, 8(%0)\n\tmovq %%r12, 16(%0)\n\t"
	                 "movq %%r13, 24(%0)\n\tmovq %%r14, 32(%0)\n\tmovq %%r15, 40(%0)"
	                 :
	                 : "r"(regs)
	                 : "memory");
	MarkStack(regs, cand);
	__asm__ volatile("" : : "r"(regs) : "memory");
#else
	__builtin_unwind_init();
	MarkStack(0, cand);
#endif
}

static void CheckFin(void)
{
	for (SYSTEM_FinNode n = SYSTEM_fin; n != 0; n = n->next) {
		if (TAG(n->obj) & 1) {
			n->marked = 1;
		} else {
			n->marked = 0;
			Mark(n->obj);
		}
	}
}

/* Rebuilds all free lists: runs of unmarked blocks become one free block each,
   marks are cleared, and the live total is recounted. */
static void Scan(void)
{
	for (int i = 1; i <= SYSTEM_NSMALL; i++) SYSTEM_freeList[i] = 0;
	SYSTEM_bigBlocks = 0;
	SYSTEM_allocated = 0;
	for (LONGINT chunk = SYSTEM_heap; chunk != 0; chunk = SYSTEM_CHUNK_NEXT(chunk)) {
		LONGINT adr = SYSTEM_CHUNK_FIRST(chunk), end = SYSTEM_CHUNK_END(chunk), freesize = 0;
		while (adr < end) {
			LONGINT tag = SYSTEM_WORD(adr), size = SYSTEM_WORD(tag & ~1L);
			if (tag & 1) {
				if (freesize > 0) SYSTEM_MakeFree(adr - freesize, freesize);
				freesize = 0;
				SYSTEM_WORD(adr) = tag & ~1L;
				SYSTEM_allocated += size;
			} else {
				freesize += size;
			}
			adr += size;
		}
		if (freesize > 0) SYSTEM_MakeFree(end - freesize, freesize);
	}
}

/* Runs one finaliser: while it runs its node sits on the running list, so its
   object survives a collection that the finaliser itself starts. */
static void RunFinaliser(SYSTEM_FinNode n)
{
	n->next = SYSTEM_finRunning;
	SYSTEM_finRunning = n;
	n->finalize((SYSTEM_PTR)n->obj);
	SYSTEM_finRunning = n->next;
}

static void RunPending(void)
{
	while (SYSTEM_finPending != 0) {
		SYSTEM_FinNode n = SYSTEM_finPending;
		SYSTEM_finPending = n->next;
		RunFinaliser(n);
	}
}

/* All nodes found unmarked leave the list before any finaliser runs, so a
   finaliser that allocates (and so may collect) neither skips nor repeats one. */
static void Finalize(void)
{
	SYSTEM_FinNode *link = &SYSTEM_fin, *tail = &SYSTEM_finPending;
	while (*tail != 0) tail = &(*tail)->next;
	while (*link != 0) {
		SYSTEM_FinNode n = *link;
		if (n->marked) {
			link = &n->next;
		} else {
			*link = n->next;
			n->next = 0;
			*tail = n;
			tail = &n->next;
		}
	}
	RunPending();
}

static void VerifyOrHalt(void)
{
	if (SYSTEM_VerifyHeap() != 0) SYSTEM_HALT(-11);
}

void SYSTEM_GC(BOOLEAN markStack)
{
	if (!(SYSTEM_gclock == 0 || (SYSTEM_gclock == 1 && !markStack))) return;
	SYSTEM_lock++;
	SYSTEM_gcdepth++;
	for (SYSTEM_Module m = SYSTEM_modules; m != 0; m = m->next)
		if (m->enumPtrs != 0) m->enumPtrs(SYSTEM_MarkP);
	for (SYSTEM_FinNode n = SYSTEM_finPending; n != 0; n = n->next) Mark(n->obj);
	for (SYSTEM_FinNode n = SYSTEM_finRunning; n != 0; n = n->next) Mark(n->obj);
	if (markStack && SYSTEM_mainfrm != 0) SpillRegistersAndMarkStack();
	CheckFin();
	Scan();
	SYSTEM_collections++;
	if (SYSTEM_verify) VerifyOrHalt();
	Finalize();
	SYSTEM_gcdepth--;
	SYSTEM_Unlock();
}

void SYSTEM_REGFIN(SYSTEM_PTR obj, SYSTEM_Finalizer finalize)
{
	extern LONGINT *SYSTEM_FinDesc__typ;
	SYSTEM_FinNode n = SYSTEM_NEWREC((LONGINT)SYSTEM_FinDesc__typ);
	n->obj = (LONGINT)obj;
	n->finalize = finalize;
	n->marked = 1;
	n->next = SYSTEM_fin;
	SYSTEM_fin = n;
}

/* Program end: every finaliser still registered runs, also those that
   finalisers register meanwhile. */
void SYSTEM_FINALL(void)
{
	for (;;) {
		RunPending();
		if (SYSTEM_fin == 0) break;
		SYSTEM_FinNode n = SYSTEM_fin;
		SYSTEM_fin = n->next;
		RunFinaliser(n);
	}
}
