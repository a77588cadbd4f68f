/* A runtime header with both faults that pelkparam looks for: a set range
   that loses its elements and a string comparison on signed characters. */

#include "../../../../../runtime/SYSTEM.h"

#undef __SETRNG
#define __SETRNG(a, b) ((void)(a), (void)(b), (SET)0)

static inline int Broken_STRCMP(const CHAR *x, const CHAR *y)
{
	LONGINT i = 0;
	while (x[i] != 0 && x[i] == y[i]) i++;
	return (int)(signed char)x[i] - (int)(signed char)y[i];
}
#undef __STRCMP
#define __STRCMP(x, y) Broken_STRCMP((const CHAR *)(x), (const CHAR *)(y))
