/* checks.c: the halt, index and range checks, and the arithmetic helpers. */

#include <stdlib.h>

#include "SYSTEM.h"

void (*SYSTEM_Halt)(LONGINT code);
LONGINT SYSTEM_halt, SYSTEM_assert;

void SYSTEM_HALT(int n)
{
	SYSTEM_halt = n;
	if (SYSTEM_Halt != 0) SYSTEM_Halt(n);
	exit(n);
}

LONGINT SYSTEM_XCHK(LONGINT i, LONGINT ub)
{
	if ((SYSTEM_ULONGINT)i >= (SYSTEM_ULONGINT)ub) SYSTEM_HALT(-2);
	return i;
}

LONGINT SYSTEM_RCHK(LONGINT i, LONGINT ub)
{
	if ((SYSTEM_ULONGINT)i >= (SYSTEM_ULONGINT)ub) SYSTEM_HALT(-8);
	return i;
}

/* x must lie in -ub .. ub - 1 */
LONGINT SYSTEM_SHORT(LONGINT x, LONGINT ub)
{
	if ((SYSTEM_ULONGINT)x + (SYSTEM_ULONGINT)ub >= 2 * (SYSTEM_ULONGINT)ub) SYSTEM_HALT(-8);
	return x;
}

LONGINT SYSTEM_ASH(LONGINT i, LONGINT n)
{
	return n >= 0 ? (LONGINT)((SYSTEM_ULONGINT)i << n) : i >> -n;
}

LONGINT SYSTEM_ABS(LONGINT i) { return i < 0 ? -i : i; }

double SYSTEM_ABSD(double i) { return i < 0 ? -i : i; }

/* Rounded towards minus infinity, for y > 0; the negative case is computed in
   unsigned arithmetic, so it holds for the most negative x as well. */
LONGINT SYSTEM_DIV(SYSTEM_ULONGINT x, SYSTEM_ULONGINT y)
{
	if ((LONGINT)x >= 0) return (LONGINT)(x / y);
	return (LONGINT)(0 - (y - x - 1) / y);
}

LONGINT SYSTEM_MOD(SYSTEM_ULONGINT x, SYSTEM_ULONGINT y)
{
	if ((LONGINT)x >= 0) return (LONGINT)(x % y);
	SYSTEM_ULONGINT r = (0 - x) % y;
	return r != 0 ? (LONGINT)(y - r) : 0;
}

LONGINT SYSTEM_ENTIER(double x)
{
	LONGINT y = (LONGINT)x;
	return x < (double)y ? y - 1 : y;
}
