/* arrays.c: dynamic arrays.  The block starts with the open lengths; its
   in-block descriptor is widened to list every traced pointer of every
   element, so the collector needs nothing else to trace the array. */

#include <stdarg.h>

#include "heap.h"

#define W SYSTEM_W

static LONGINT Checked(LONGINT a, LONGINT b, BOOLEAN mul)
{
	LONGINT r;
	if (mul ? __builtin_mul_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r)) SYSTEM_HALT(-20);
	return r;
}

static LONGINT PointersOf(LONGINT *typ)
{
	LONGINT n = 0;
	while (typ[1 + n] >= 0) n++;
	return n;
}

/* Moves the descriptor's blksz word down by nptrs words and fills the gap with
   the offsets of the element pointers, then the sentinel. */
static void ListPointers(LONGINT arr, LONGINT *typ, LONGINT elemsz, LONGINT dataoff, LONGINT nofelems,
                         LONGINT nptrs)
{
	LONGINT block = arr - W, blksz = SYSTEM_BLOCK_SIZE(block);
	LONGINT d = block + blksz - 2 * W - nptrs * W, q = d + W;
	SYSTEM_WORD(d) = blksz;
	for (LONGINT e = 0; e < nofelems; e++) {
		if (typ == POINTER__typ) {
			SYSTEM_WORD(q) = dataoff + e * elemsz;
			q += W;
		} else {
			for (LONGINT *o = typ + 1; *o >= 0; o++, q += W) SYSTEM_WORD(q) = dataoff + e * elemsz + *o;
		}
	}
	SYSTEM_WORD(q) = -(nptrs + 1) * W;
	SYSTEM_WORD(block) = d;
}

SYSTEM_PTR SYSTEM_NEWARR(LONGINT *typ, LONGINT elemsz, int elemalgn, int nofdim, int nofdyn, ...)
{
	va_list ap, lens;
	LONGINT nofelems = 1;
	va_start(ap, nofdyn);
	va_copy(lens, ap);
	for (int i = 0; i < nofdim; i++) {
		LONGINT len = va_arg(ap, LONGINT);
		if (len <= 0) SYSTEM_HALT(-20);
		nofelems = Checked(nofelems, len, 1);
	}
	va_end(ap);
	LONGINT dataoff = nofdyn * W;
	if (elemalgn > W && dataoff % elemalgn != 0) dataoff += elemalgn - dataoff % elemalgn;
	LONGINT size = Checked(dataoff, Checked(elemsz, nofelems, 1), 0);
	LONGINT nptrs = 0;
	if (typ == POINTER__typ) nptrs = nofelems;
	else if (typ != 0) nptrs = Checked(nofelems, PointersOf(typ), 1);
	SYSTEM_lock++;
	LONGINT arr = (LONGINT)SYSTEM_NEWBLK(Checked(size, Checked(nptrs, W, 1), 0));
	if (nptrs > 0) ListPointers(arr, typ, elemsz, dataoff, nofelems, nptrs);
	for (int i = 0; i < nofdyn; i++) ((LONGINT *)arr)[i] = va_arg(lens, LONGINT);
	va_end(lens);
	SYSTEM_Unlock();
	return (SYSTEM_PTR)arr;
}
