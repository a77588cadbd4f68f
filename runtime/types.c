/* types.c: type-descriptor initialisation, method inheritance and the
   enumeration helpers of the modules' EnumPtrs procedures. */

#include "heap.h"

#define HEAD(tag) ((SYSTEM_TDHead *)((char *)(tag) - offsetof(SYSTEM_TDHead, blksz)))

/* A descriptor the kernel cannot represent (an extension level beyond the
   base table, an uninitialised base, or a size that the C compiler does not
   share) stops the program with -15 before anything is written. */
LONGINT *SYSTEM_INITYP(LONGINT *t, LONGINT *t0, LONGINT level, LONGINT csize, void *m)
{
	SYSTEM_TDHead *d = HEAD(t);
	if (level < 0 || level > SYSTEM_MAXEXTLEV) SYSTEM_HALT(-15);
	if (level == 0) t0 = t;
	else if (t0 == 0) SYSTEM_HALT(-15);
	else memcpy(d->base, HEAD(t0)->base, (size_t)level * sizeof d->base[0]);
	d->base[level] = t;
	d->module = (LONGINT)m;
	if (d->blksz != csize) SYSTEM_HALT(-15);
	d->blksz = SYSTEM_BLKSIZE(d->blksz);
	SYSTEM_REGTYP(m, (LONGINT)&d->next);
	SYSTEM_INHERIT(t, t0);
	return t;
}

/* Copies t0's methods into the same slots of t, up to t0's end marker; the
   copy also stops at t's own marker, so it never writes below t's table. */
void SYSTEM_INHERIT(LONGINT *t, LONGINT *t0)
{
	for (LONGINT k = SYSTEM_TD_METH; t0[k] != 1 && t[k] != 1; k--) t[k] = t0[k];
}

void SYSTEM_ENUMP(LONGINT *adr, LONGINT n, void (*P)(void *))
{
	for (LONGINT i = 0; i < n; i++) P((void *)adr[i]);
}

void SYSTEM_ENUMR(char *adr, LONGINT *typ, LONGINT size, LONGINT n, void (*P)(void *))
{
	for (LONGINT i = 0; i < n; i++, adr += size)
		for (LONGINT *o = typ + 1; *o >= 0; o++) P(*(void **)(adr + *o));
}
