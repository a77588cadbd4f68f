/* heap.h: the kernel's internal view of the heap, shared by the allocator, the
   collector and the heap verifier.  Not part of the runtime header.

   Invariants (W = word = 8 bytes, G = SYSTEM_BLKGRAN = 4 W = 32 bytes):
   - Chunks come from malloc and form a list in ascending address order from
     SYSTEM_heap; a chunk is a header of three words (next chunk, end address,
     unused) followed by blocks that tile it without gaps up to the end address.
     malloc returns 16-aligned memory, so a block's data (block + W) are
     16-aligned: the chunk header is 3 W and every block size is a multiple of G.
   - Every block's size is the word its tag points to (tag with bit 0 cleared).
   - A free block is: tag = block + W, size, -W (an empty pointer list), link.
     It reads as an object without pointers whose descriptor lies in itself.
   - Free lists: SYSTEM_freeList[i] (1 <= i <= SYSTEM_NSMALL) holds blocks of
     exactly i * G bytes; SYSTEM_freeList[SYSTEM_NSMALL + 1] is 1 and ends the
     search; SYSTEM_bigBlocks holds blocks above SYSTEM_NSMALL * G, unordered.
   - Mark bit: bit 0 of the tag word, set only during a collection.
   - Between collections SYSTEM_allocated = SYSTEM_heapsize - the sizes of the
     blocks on the free lists (the verifier checks this).
   - Roots: every registered module's EnumPtrs (the kernel's own enumerates the
     module list, the finaliser list and the finalisers about to run), and, in a
     collection with stack scan, every word from the collector's spill of the
     callee-saved registers up to SYSTEM_mainfrm (the address of main's argv:
     main's own locals may lie beyond it, so module data live in globals).
     So a collection without stack scan is sound only where no heap pointer
     lives in a frame alone (the driver between modules), never in a finaliser. */

#ifndef SYSTEM_heap__h
#define SYSTEM_heap__h

#include "SYSTEM.h"

#define SYSTEM_NSMALL 8
#define SYSTEM_CHUNKHDR (3 * SYSTEM_W)
#define SYSTEM_FIRSTCHUNK 256000L   /* block area of the first chunk */
#define SYSTEM_MINEXTEND 320000L    /* the least a growth step adds */
#define SYSTEM_GROWTRIES 3          /* growth attempts without any success before out of memory */
#define SYSTEM_MAXBLK (1L << 56)    /* larger requests cannot be served by malloc anyway */
#define SYSTEM_NCAND 10000          /* candidate buffer of the stack scan */

#define SYSTEM_WORD(a) (*(LONGINT *)(a))
#define SYSTEM_CHUNK_NEXT(c) SYSTEM_WORD(c)
#define SYSTEM_CHUNK_END(c) SYSTEM_WORD((c) + SYSTEM_W)
#define SYSTEM_CHUNK_FIRST(c) ((c) + SYSTEM_CHUNKHDR)
#define SYSTEM_BLOCK_SIZE(b) SYSTEM_WORD(SYSTEM_WORD(b) & ~1L)
#define SYSTEM_FREE_LINK(b) SYSTEM_WORD((b) + 3 * SYSTEM_W)

extern LONGINT SYSTEM_heap, SYSTEM_heapend, SYSTEM_mainfrm;
extern LONGINT SYSTEM_freeList[SYSTEM_NSMALL + 2];
extern LONGINT SYSTEM_bigBlocks;
extern SYSTEM_FinNode SYSTEM_fin, SYSTEM_finPending;
extern BOOLEAN SYSTEM_stress, SYSTEM_verify;
extern LONGINT SYSTEM_collections;

void SYSTEM_InitHeap(void);
LONGINT SYSTEM_NewChunk(LONGINT blksz);
void SYSTEM_ExtendHeap(LONGINT blksz);
void SYSTEM_MakeFree(LONGINT adr, LONGINT size);
void SYSTEM_Unlock(void);

/* The number of faults found (0 for a sound heap); the first is described on
   standard error.  Valid between collections. */
int SYSTEM_VerifyHeap(void);
void SYSTEM_ReadTestHooks(void);

#endif
