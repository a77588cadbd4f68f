/* heap.c: chunks, free lists, record and block allocation, heap growth. */

#include <stdlib.h>
#include <unistd.h>

#include "heap.h"

LONGINT SYSTEM_heap, SYSTEM_heapend, SYSTEM_heapsize, SYSTEM_allocated, SYSTEM_lock;
LONGINT SYSTEM_freeList[SYSTEM_NSMALL + 2];
LONGINT SYSTEM_bigBlocks;
BOOLEAN SYSTEM_interrupted;
SHORTINT SYSTEM_gclock;

#define G SYSTEM_BLKGRAN
#define W SYSTEM_W

/* Turns size bytes at adr into one free block at the head of its list. */
void SYSTEM_MakeFree(LONGINT adr, LONGINT size)
{
	LONGINT i = size / G;
	SYSTEM_WORD(adr) = adr + W;
	SYSTEM_WORD(adr + W) = size;
	SYSTEM_WORD(adr + 2 * W) = -W;
	if (i <= SYSTEM_NSMALL) {
		SYSTEM_FREE_LINK(adr) = SYSTEM_freeList[i];
		SYSTEM_freeList[i] = adr;
	} else {
		SYSTEM_FREE_LINK(adr) = SYSTEM_bigBlocks;
		SYSTEM_bigBlocks = adr;
	}
}

LONGINT SYSTEM_NewChunk(LONGINT blksz)
{
	LONGINT chunk = (LONGINT)malloc((size_t)(blksz + SYSTEM_CHUNKHDR));
	if (chunk == 0) return 0;
	SYSTEM_CHUNK_NEXT(chunk) = 0;
	SYSTEM_CHUNK_END(chunk) = chunk + SYSTEM_CHUNKHDR + blksz;
	SYSTEM_MakeFree(SYSTEM_CHUNK_FIRST(chunk), blksz);
	SYSTEM_heapsize += blksz;
	return chunk;
}

/* Adds a chunk of at least blksz bytes, kept in address order. */
void SYSTEM_ExtendHeap(LONGINT blksz)
{
	LONGINT size = blksz > SYSTEM_MINEXTEND ? blksz : SYSTEM_MINEXTEND;
	size = (size + G - 1) & ~(G - 1);
	LONGINT chunk = SYSTEM_NewChunk(size);
	if (chunk == 0) return;
	if (chunk < SYSTEM_heap) {
		SYSTEM_CHUNK_NEXT(chunk) = SYSTEM_heap;
		SYSTEM_heap = chunk;
		return;
	}
	LONGINT prev = SYSTEM_heap;
	while (SYSTEM_CHUNK_NEXT(prev) != 0 && SYSTEM_CHUNK_NEXT(prev) < chunk) prev = SYSTEM_CHUNK_NEXT(prev);
	SYSTEM_CHUNK_NEXT(chunk) = SYSTEM_CHUNK_NEXT(prev);
	SYSTEM_CHUNK_NEXT(prev) = chunk;
	if (SYSTEM_CHUNK_NEXT(chunk) == 0) SYSTEM_heapend = SYSTEM_CHUNK_END(chunk);
}

void SYSTEM_InitHeap(void)
{
	SYSTEM_heapsize = 0;
	SYSTEM_heap = SYSTEM_NewChunk(SYSTEM_FIRSTCHUNK);
	if (SYSTEM_heap == 0) {
		static const char msg[] = "out of memory\n";
		(void)!write(2, msg, sizeof msg - 1);
		SYSTEM_HALT(-10);
	}
	SYSTEM_heapend = SYSTEM_CHUNK_END(SYSTEM_heap);
	SYSTEM_allocated = 0;
	SYSTEM_freeList[SYSTEM_NSMALL + 1] = 1;
	SYSTEM_gclock = 0;
}

/* Takes a block from a small list, splitting a larger small block. */
static LONGINT FromSmallList(LONGINT blksz)
{
	LONGINT i0 = blksz / G, i = i0;
	if (i0 > SYSTEM_NSMALL) return 0;
	while (SYSTEM_freeList[i] == 0) i++; /* the marker after the last list stops this */
	if (i > SYSTEM_NSMALL) return 0;
	LONGINT adr = SYSTEM_freeList[i];
	SYSTEM_freeList[i] = SYSTEM_FREE_LINK(adr);
	if (i > i0) {
		SYSTEM_MakeFree(adr, (i - i0) * G);
		adr += (i - i0) * G;
	}
	return adr;
}

/* First fit over the big blocks; the request takes a block's upper end. */
static LONGINT FromBigList(LONGINT blksz)
{
	LONGINT prev = 0, b = SYSTEM_bigBlocks;
	while (b != 0 && SYSTEM_WORD(b + W) < blksz) {
		prev = b;
		b = SYSTEM_FREE_LINK(b);
	}
	if (b == 0) return 0;
	LONGINT rest = SYSTEM_WORD(b + W) - blksz;
	if (rest > SYSTEM_NSMALL * G) {
		SYSTEM_WORD(b + W) = rest;
	} else {
		if (prev == 0) SYSTEM_bigBlocks = SYSTEM_FREE_LINK(b);
		else SYSTEM_FREE_LINK(prev) = SYSTEM_FREE_LINK(b);
		if (rest > 0) SYSTEM_MakeFree(b, rest);
	}
	return b + rest;
}

static LONGINT FindBlock(LONGINT blksz)
{
	LONGINT adr = FromSmallList(blksz);
	return adr != 0 ? adr : FromBigList(blksz);
}

static _Noreturn void OutOfMemory(void)
{
	static const char msg[] = "out of memory\n";
	(void)!write(2, msg, sizeof msg - 1);
	SYSTEM_HALT(-10);
}

/* Grows the heap towards four thirds of the live data plus the request, and
   always by enough for the request itself, so that the new chunk can hold it. */
static void Grow(LONGINT need)
{
	LONGINT target = ((SYSTEM_allocated + need) / 48) * 64;
	LONGINT by = target - SYSTEM_heapsize;
	SYSTEM_ExtendHeap(by > need ? by : need);
}

/* A free block of blksz bytes: collect, grow, try again.  Growth that fails
   SYSTEM_GROWTRIES times in a row ends the program instead of looping. */
static LONGINT Allocate(LONGINT blksz)
{
	int failures = 0;
	if (blksz > SYSTEM_MAXBLK) OutOfMemory();
	for (;;) {
		LONGINT adr = FindBlock(blksz);
		if (adr != 0) return adr;
		SYSTEM_GC(1);
		LONGINT need = blksz + G, before = SYSTEM_heapsize;
		if (4 * (SYSTEM_heapsize - SYSTEM_allocated - need) < SYSTEM_heapsize) Grow(need);
		adr = FindBlock(blksz);
		if (adr != 0) return adr;
		Grow(need);
		if (SYSTEM_heapsize == before && ++failures >= SYSTEM_GROWTRIES) OutOfMemory();
	}
}

void SYSTEM_Unlock(void)
{
	SYSTEM_lock--;
	if (SYSTEM_interrupted && SYSTEM_lock == 0) SYSTEM_HALT(-9);
}

extern LONGINT SYSTEM_gcdepth;

SYSTEM_PTR SYSTEM_NEWREC(LONGINT tag)
{
	SYSTEM_lock++;
	LONGINT blksz = SYSTEM_WORD(tag);
	if (SYSTEM_stress && SYSTEM_gcdepth == 0) SYSTEM_GC(1);
	LONGINT adr = Allocate(blksz);
	memset((void *)(adr + W), 0, (size_t)(blksz - W));
	SYSTEM_WORD(adr) = tag;
	SYSTEM_allocated += blksz;
	SYSTEM_Unlock();
	return (SYSTEM_PTR)(adr + W);
}

/* The block holds the tag, size bytes and a three-word descriptor at its end:
   0, the block size, the empty pointer list -W; the tag points at the middle. */
SYSTEM_PTR SYSTEM_NEWBLK(LONGINT size)
{
	LONGINT blksz;
	if (size < 0 || __builtin_add_overflow(size, 4 * W + G - 1, &blksz)) SYSTEM_HALT(-20);
	blksz &= ~(G - 1);
	SYSTEM_lock++;
	LONGINT sizeword = blksz; /* a stand-in tag: the word it points to is the size */
	LONGINT adr = (LONGINT)SYSTEM_NEWREC((LONGINT)&sizeword) - W;
	LONGINT end = adr + blksz;
	SYSTEM_WORD(end - 3 * W) = 0;
	SYSTEM_WORD(end - 2 * W) = blksz;
	SYSTEM_WORD(end - W) = -W;
	SYSTEM_WORD(adr) = end - 2 * W;
	SYSTEM_Unlock();
	return (SYSTEM_PTR)(adr + W);
}
