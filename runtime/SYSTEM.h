/* SYSTEM.h: the runtime header of translated Oberon-2 programs (GNU C, x86_64).

   Every generated unit includes this file and meets the kernel only through it.

   Invariants of the layout (W is the word: the size of LONGINT, which equals the
   size of a pointer; 8 here, checked below):

   Type descriptor, one static structure per record type T (T__desc):
       tproc[m]   method table; tproc[0], the lowest word, is the end marker 1,
                  method k sits at word TD_METH - k from the tag
       tag        1
       next       link in the module's type list (address of the next desc's next)
       level      stays 0
       module     the module descriptor, set by __INITYP
       name[24]   the type's source name
       base[16]   base[l] = tag of the level-l ancestor, base[extlev] = own tag
       rsrvd      0
       blksz      the compiled size until __INITYP, then the heap block size
       ptr[p+1]   byte offsets of the traced pointers, then the sentinel -(p+1)*W,
                  the byte distance back to blksz
   The type tag is the address of blksz.  Every field is reached from the tag by
   the word offsets SYSTEM_TD_* below, which are computed with offsetof from
   SYSTEM_TDHead, so they follow the real layout (base at -17, name at -20,
   module -21, level -22, next -23, tag -24, method k at -(25 + k) with W = 8).

   Heap block (see heap.h for chunks and free lists): the first word is the tag,
   the data follow; a pointer handed to the program is the block address + W.
   Block sizes are multiples of SYSTEM_BLKGRAN = 4 W (32 bytes), the size of a
   free block's four words; a record's block size is sizeof(T) + W rounded up.
   Outside a collection no tag word has bit 0 set.

   Dynamic array: the data start with nofdyn LONGINT lengths, then (after padding
   to an element alignment above W) the elements; its tag points at a descriptor
   built inside the block whose pointer list names every traced pointer.

   Checks: a failing check ends the process through SYSTEM_HALT with its code:
   -1 assert, -2 index, -3 missing RETURN, -4 CASE, -5 guard, -6 exact guard,
   -7 WITH, -8 range, -9 interrupted while the heap was locked, -10 out of memory,
   -11 heap verifier fault (test hook), -15 descriptor size or extension level,
   -20 array length of 0 or less, or a size that overflows.

   Shift and bit helpers (left to this header's choice):
   - __LSHL, __LSHR, __ROTL, __ROTR take a count 0 <= n < width of T;
     __LSH and __ROT take any count: __LSH gives 0 for |n| >= width, __ROT rotates
     by n modulo the width.
   - __BIT(a, n) reads the LONGINT at address a and tests its bit n.
   - __ASHL, __ASHR, SYSTEM_ASH: counts of 64 or more are outside the contract. */

#ifndef SYSTEM__h
#define SYSTEM__h

#include <stddef.h>
#include <string.h>

/* basic types of the x86_64 target */
typedef char BOOLEAN;
typedef unsigned char CHAR;
typedef signed char SHORTINT;
typedef int INTEGER;
typedef long LONGINT;
typedef float REAL;
typedef double LONGREAL;
typedef unsigned long SET;
typedef void *SYSTEM_PTR;
typedef unsigned char SYSTEM_BYTE;
typedef unsigned long SYSTEM_ULONGINT;

_Static_assert(sizeof(LONGINT) == 8 && sizeof(SET) == 8, "LONGINT and SET are 8 bytes");
_Static_assert(sizeof(INTEGER) == 4, "INTEGER is 4 bytes");
_Static_assert(sizeof(LONGINT) == sizeof(void *), "a word holds a pointer");

#define SYSTEM_W ((LONGINT)sizeof(LONGINT))
#define SYSTEM_MAXSET ((int)(8 * sizeof(SET)) - 1)

/* unsigned twins of the basic types, for logical shifts and rotations */
typedef unsigned char __U_CHAR, __U_BOOLEAN, __U_SHORTINT, __U_SYSTEM_BYTE;
typedef unsigned int __U_INTEGER;
typedef unsigned long __U_LONGINT, __U_SET, __U_SYSTEM_PTR;

#define NIL ((void *)0)
#define POINTER__typ ((LONGINT *)1)
#define export
#define import extern

/* ---- kernel records ---- */

typedef struct SYSTEM_CmdDesc *SYSTEM_Cmd;
typedef struct SYSTEM_ModuleDesc *SYSTEM_Module;
typedef struct SYSTEM_FinDesc *SYSTEM_FinNode;
typedef CHAR SYSTEM_ModuleName[20];
typedef CHAR SYSTEM_CmdName[24];
typedef void (*SYSTEM_Command)(void);
typedef void (*SYSTEM_EnumProc)(void (*P)(void *));
typedef void (*SYSTEM_Finalizer)(SYSTEM_PTR obj);

typedef struct SYSTEM_CmdDesc {
	SYSTEM_Cmd next;
	SYSTEM_CmdName name;
	SYSTEM_Command cmd;
} SYSTEM_CmdDesc;

typedef struct SYSTEM_ModuleDesc {
	SYSTEM_Module next;
	SYSTEM_ModuleName name;
	LONGINT refcnt;
	SYSTEM_Cmd cmds;
	LONGINT types;
	SYSTEM_EnumProc enumPtrs;
	LONGINT reserved1, reserved2;
} SYSTEM_ModuleDesc;

typedef struct SYSTEM_FinDesc {
	SYSTEM_FinNode next;
	LONGINT obj;       /* not traced: registration keeps nothing alive */
	BOOLEAN marked;
	SYSTEM_Finalizer finalize;
} SYSTEM_FinDesc;

/* ---- type descriptors ---- */

/* The descriptor fields from tag to blksz; __TDESC repeats them between the
   method table and the pointer list, so offsets from blksz are the same. */
#define __TDHEAD \
	LONGINT tag, next, level, module; \
	CHAR name[24]; \
	LONGINT *base[16]; \
	char *rsrvd; \
	LONGINT blksz;

typedef struct SYSTEM_TDHead { __TDHEAD } SYSTEM_TDHead;

#define SYSTEM_TD_WORDS(f) \
	(-(LONGINT)((offsetof(SYSTEM_TDHead, blksz) - offsetof(SYSTEM_TDHead, f)) / sizeof(LONGINT)))
enum {
	SYSTEM_TD_BASE = SYSTEM_TD_WORDS(base),
	SYSTEM_TD_NAME = SYSTEM_TD_WORDS(name),
	SYSTEM_TD_MODULE = SYSTEM_TD_WORDS(module),
	SYSTEM_TD_LEVEL = SYSTEM_TD_WORDS(level),
	SYSTEM_TD_NEXT = SYSTEM_TD_WORDS(next),
	SYSTEM_TD_TAG = SYSTEM_TD_WORDS(tag),
	SYSTEM_TD_METH = SYSTEM_TD_WORDS(tag) - 1,
	SYSTEM_MAXEXTLEV = 15
};
_Static_assert(offsetof(SYSTEM_TDHead, blksz) % sizeof(LONGINT) == 0, "descriptor is word-aligned");
_Static_assert(offsetof(SYSTEM_TDHead, blksz) == 4 * sizeof(LONGINT) + 24 + 17 * sizeof(void *),
               "descriptor fields have no padding");
_Static_assert(SYSTEM_TD_BASE == -17 && SYSTEM_TD_METH == -(4 + 24 / (int)sizeof(LONGINT) + 18),
               "descriptor word offsets");

/* The heap block size of a record of n bytes: the tag word plus the data,
   rounded up to the block granularity. */
#define SYSTEM_BLKGRAN (4 * SYSTEM_W)
#define SYSTEM_BLKSIZE(n) (((n) + SYSTEM_W + SYSTEM_BLKGRAN - 1) & ~(SYSTEM_BLKGRAN - 1))

#define __TDESC(t, m, n) \
	static struct t##__desc_s { \
		LONGINT tproc[m]; \
		__TDHEAD \
		LONGINT ptr[(n) + 1]; \
	} t##__desc

#define __TDFLDS(name, size) {1}, 1, 0, 0, 0, name, {0}, 0, size

#define __INITYP(t, t0, level) \
	(t##__typ = SYSTEM_INITYP(&t##__desc.blksz, t0##__typ, (level), (LONGINT)sizeof(struct t), m))
#define __INITBP(t, proc, k) (t##__typ[SYSTEM_TD_METH - (k)] = (LONGINT)(proc))
#define __SEND(typ, k, FT, args) (((FT)(((LONGINT *)(typ))[SYSTEM_TD_METH - (k)])) args)
#define __TYPEOF(p) (((LONGINT **)(p))[-1])
#define __ENUMP(adr, n, P) SYSTEM_ENUMP((LONGINT *)(adr), (LONGINT)(n), P)
#define __ENUMR(adr, typ, size, n, P) SYSTEM_ENUMR((char *)(adr), typ, (LONGINT)(size), (LONGINT)(n), P)

/* ---- type tests and guards ---- */

#define __IS(t, T, l) (((LONGINT **)(t))[SYSTEM_TD_BASE + (l)] == T##__typ)
#define __ISP(p, T, l) __IS(__TYPEOF(p), T, l)
#define __GUARDP(p, T, l) ((T *)SYSTEM_GUARD((p), __TYPEOF(p), T##__typ, (l)))
#define __GUARDA(p, T, l) ((struct T *)SYSTEM_GUARD((p), __TYPEOF(p), T##__typ, (l)))
#define __GUARDR(r, T, l) (*((T *)SYSTEM_GUARD((r), r##__typ, T##__typ, (l))))
#define __GUARDEQP(p, T) (*((T *)SYSTEM_GUARDEQ((p), __TYPEOF(p), T##__typ)))
#define __GUARDEQR(r, t, T) (*((T *)SYSTEM_GUARDEQ((r), (t), T##__typ)))
#define __WITHCHK SYSTEM_HALT(-7)

/* ---- checks and traps ---- */

#define __X(i, n) (((SYSTEM_ULONGINT)(i) < (SYSTEM_ULONGINT)(n)) ? (i) : (SYSTEM_HALT(-2), 0))
#define __XF(i, n) SYSTEM_XCHK((LONGINT)(i), (LONGINT)(n))
#define __RETCHK SYSTEM_HALT(-3)
#define __CASECHK SYSTEM_HALT(-4)
#define __HALT(n) SYSTEM_HALT(n)
#define __ASSERT(c, n) ((c) ? (void)0 : (SYSTEM_assert = (n), SYSTEM_HALT(-1)))
#define __SHORT(x, ub) \
	(((SYSTEM_ULONGINT)(x) + (SYSTEM_ULONGINT)(ub) < 2 * (SYSTEM_ULONGINT)(ub)) ? (int)(x) : (SYSTEM_HALT(-8), 0))
#define __SHORTF(x, ub) ((int)SYSTEM_SHORT((LONGINT)(x), (LONGINT)(ub)))
#define __CHR(x) (((SYSTEM_ULONGINT)(x) < 256) ? (CHAR)(x) : (SYSTEM_HALT(-8), (CHAR)0))
#define __CHRF(x) ((CHAR)SYSTEM_RCHK((LONGINT)(x), 256))

/* ---- arithmetic, sets and characters ---- */

/* for x < 0 the floor is -((y - 1 - x) / y); it is computed as -1 - (-1 - x) / y,
   the same value, because y - 1 - x overflows when y is large or x is near the
   lower limit, while -1 - x never does */
#define __DIV(x, y) ((x) >= 0 ? (x) / (y) : -1 - (-1 - (x)) / (y))
#define __DIVF(x, y) SYSTEM_DIV((SYSTEM_ULONGINT)(x), (SYSTEM_ULONGINT)(y))
#define __MOD(x, y) ((x) < 0 ? SYSTEM_MOD((SYSTEM_ULONGINT)(x), (SYSTEM_ULONGINT)(y)) : (x) % (y))
#define __MODF(x, y) SYSTEM_MOD((SYSTEM_ULONGINT)(x), (SYSTEM_ULONGINT)(y))
#define __MASK(x, m) ((x) & ~(m))
#define __ASH(x, n) ((n) >= 0 ? __ASHL(x, n) : __ASHR(x, -(n)))
#define __ASHF(x, n) SYSTEM_ASH((LONGINT)(x), (LONGINT)(n))
#define __ASHL(x, n) ((LONGINT)((SYSTEM_ULONGINT)(LONGINT)(x) << (n)))
#define __ASHR(x, n) ((LONGINT)(x) >> (n))
#define __BITS(T) ((int)(8 * sizeof(T)))
#define __LSHL(x, n, T) ((T)((__U_##T)(x) << (n)))
#define __LSHR(x, n, T) ((T)((__U_##T)(x) >> (n)))
#define __LSH(x, n, T) \
	((n) >= 0 ? ((n) < __BITS(T) ? __LSHL(x, n, T) : (T)0) : (-(n) < __BITS(T) ? __LSHR(x, -(n), T) : (T)0))
#define __ROTL(x, n, T) \
	((T)(((__U_##T)(x) << ((n) & (__BITS(T) - 1))) | ((__U_##T)(x) >> ((-(n)) & (__BITS(T) - 1)))))
#define __ROTR(x, n, T) __ROTL(x, -(n), T)
#define __ROT(x, n, T) __ROTL(x, n, T)
#define __ABS(x) ((x) < 0 ? -(x) : (x))
#define __ABSF(x) SYSTEM_ABS((LONGINT)(x))
#define __ABSFD(x) SYSTEM_ABSD((double)(x))
#define __ODD(x) ((BOOLEAN)((x) & 1))
#define __CAP(ch) ((CHAR)((ch) & 0x5f))
#define __ENTIER(x) SYSTEM_ENTIER((double)(x))
#define __IN(x, s) ((BOOLEAN)(((SET)(s) >> (x)) & 1))
#define __SETOF(x) ((SET)1 << (x))
#define __SETRNG(a, b) ((~(SET)0 << (a)) & (~(SET)0 >> (SYSTEM_MAXSET - (b))))
#define __STRCMP(x, y) SYSTEM_STRCMP((const CHAR *)(x), (const CHAR *)(y))

/* ---- memory and data transfer ---- */

#define __MOVE(src, dst, n) memmove((void *)(dst), (const void *)(src), (size_t)(n))
#define __COPY(src, dst, n) SYSTEM_COPY((const CHAR *)(src), (CHAR *)(dst), (LONGINT)(n))
#define __GET(a, x, T) ((x) = *(T *)(a))
#define __PUT(a, x, T) (*(T *)(a) = (x))
#define __BIT(a, n) ((BOOLEAN)(((*(LONGINT *)(a)) >> (n)) & 1))
#define __VAL(T, x) (*(T *)&(x))
#define __DUPARR(x, T) (memcpy(x##__copy, x, sizeof(T)), x = x##__copy)
#define __DUP(x, l, T) \
	(x = (T *)memcpy(__builtin_alloca((size_t)(l) * sizeof(T)), x, (size_t)(l) * sizeof(T)))
#define __DEL(x) ((void)0)

/* ---- allocation ---- */

#define __NEW(p, T) ((p) = SYSTEM_NEWREC((LONGINT)(T##__typ)))
#define __SYSNEW(p, n) ((p) = SYSTEM_NEWBLK((LONGINT)(n)))
/* the lengths are read as LONGINT: every length argument must have that type
   (a cast or an L suffix), also in ANSI mode */
#define __NEWARR SYSTEM_NEWARR

/* ---- module bodies and registration ---- */

#define __DEFMOD \
	static void *m = 0; \
	if (m != 0) return m
#define __IMPORT(M) SYSTEM_INCREF(M##__init())
#define __REGMOD(name, enumPtrs) \
	if (m == 0) m = SYSTEM_REGMOD((CHAR *)(name), (SYSTEM_EnumProc)(enumPtrs)); \
	else return m
#define __REGMAIN(name, enumPtrs) (m = SYSTEM_REGMOD((CHAR *)(name), (SYSTEM_EnumProc)(enumPtrs)))
#define __REGCMD(name, cmd) SYSTEM_REGCMD(m, (CHAR *)(name), (SYSTEM_Command)(cmd))
#define __ENDMOD return m
#define __INIT(argc, argv) \
	static void *m = 0; \
	SYSTEM_INIT((argc), (LONGINT)&(argv))
#define __FINI \
	SYSTEM_FINI(); \
	(void)m; \
	return 0

/* ---- kernel variables ---- */

extern LONGINT SYSTEM_argc, SYSTEM_argv;
extern SYSTEM_PTR SYSTEM_modules;
extern void (*SYSTEM_Halt)(LONGINT code);
extern LONGINT SYSTEM_halt, SYSTEM_assert;
extern LONGINT SYSTEM_heapsize, SYSTEM_allocated, SYSTEM_lock;
extern BOOLEAN SYSTEM_interrupted;
extern SHORTINT SYSTEM_gclock;

/* ---- kernel procedures ---- */

extern void SYSTEM_INIT(int argc, LONGINT argvadr);
extern void SYSTEM_FINI(void);
extern _Noreturn void SYSTEM_HALT(int n);
extern LONGINT SYSTEM_XCHK(LONGINT i, LONGINT ub);
extern LONGINT SYSTEM_RCHK(LONGINT i, LONGINT ub);
extern LONGINT SYSTEM_SHORT(LONGINT x, LONGINT ub);
extern LONGINT SYSTEM_ASH(LONGINT i, LONGINT n);
extern LONGINT SYSTEM_ABS(LONGINT i);
extern double SYSTEM_ABSD(double i);
extern LONGINT SYSTEM_DIV(SYSTEM_ULONGINT x, SYSTEM_ULONGINT y);
extern LONGINT SYSTEM_MOD(SYSTEM_ULONGINT x, SYSTEM_ULONGINT y);
extern LONGINT SYSTEM_ENTIER(double x);
extern LONGINT *SYSTEM_INITYP(LONGINT *blksz, LONGINT *t0, LONGINT level, LONGINT csize, void *m);
extern void SYSTEM_INHERIT(LONGINT *t, LONGINT *t0);
extern void SYSTEM_ENUMP(LONGINT *adr, LONGINT n, void (*P)(void *));
extern void SYSTEM_ENUMR(char *adr, LONGINT *typ, LONGINT size, LONGINT n, void (*P)(void *));
extern SYSTEM_PTR SYSTEM_NEWARR(LONGINT *typ, LONGINT elemsz, int elemalgn, int nofdim, int nofdyn, ...);
extern SYSTEM_PTR SYSTEM_REGMOD(CHAR *name, SYSTEM_EnumProc enumPtrs);
extern void SYSTEM_REGCMD(SYSTEM_Module m, CHAR *name, SYSTEM_Command cmd);
extern void SYSTEM_REGTYP(SYSTEM_Module m, LONGINT typ);
extern void SYSTEM_INCREF(SYSTEM_Module m);
extern SYSTEM_PTR SYSTEM_NEWREC(LONGINT tag);
extern SYSTEM_PTR SYSTEM_NEWBLK(LONGINT size);
extern void SYSTEM_GC(BOOLEAN markStack);
extern void SYSTEM_REGFIN(SYSTEM_PTR obj, SYSTEM_Finalizer finalize);
extern void SYSTEM_FINALL(void);
extern void SYSTEM_MarkP(void *p);

/* ---- helpers that every unit carries ---- */

static inline void *SYSTEM_GUARD(void *p, LONGINT *tag, LONGINT *T, LONGINT l)
{
	if (((LONGINT **)tag)[SYSTEM_TD_BASE + l] != T) SYSTEM_HALT(-5);
	return p;
}

static inline void *SYSTEM_GUARDEQ(void *p, LONGINT *tag, LONGINT *T)
{
	if (tag != T) SYSTEM_HALT(-6);
	return p;
}

/* 0 when equal, else ch1 - ch2 of the first difference; unsigned characters,
   and the end of x reads as 0X. */
static inline int SYSTEM_STRCMP(const CHAR *x, const CHAR *y)
{
	LONGINT i = 0;
	for (;;) {
		CHAR ch1 = x[i], ch2 = y[i];
		if (ch1 == 0 || ch1 != ch2) return (int)ch1 - (int)ch2;
		i++;
	}
}

/* String assignment into n characters: at most n - 1 copied, always 0X-ended. */
static inline void SYSTEM_COPY(const CHAR *src, CHAR *dst, LONGINT n)
{
	LONGINT i = 0;
	if (n <= 0) return;
	while (i < n - 1 && src[i] != 0) {
		dst[i] = src[i];
		i++;
	}
	dst[i] = 0;
}

#endif
