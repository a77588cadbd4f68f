/* pelkparam: prints this C compiler's sizes and alignments of the basic types
   in the format of the parameter file pelk.par, then checks two properties of
   the runtime header that generated code relies on. */

#include <stdio.h>

#include "SYSTEM.h"

/* each probe is a character followed by the type: the member's size is the
   type's size, its offset the type's alignment */
struct { CHAR ch; CHAR x; } c;
struct { CHAR ch; BOOLEAN x; } b;
struct { CHAR ch; SHORTINT x; } si;
struct { CHAR ch; INTEGER x; } i;
struct { CHAR ch; LONGINT x; } li;
struct { CHAR ch; SET x; } s;
struct { CHAR ch; REAL x; } r;
struct { CHAR ch; LONGREAL x; } lr;
struct { CHAR ch; void *x; } p;
struct { CHAR ch; void (*x)(void); } f;

/* record layout: rec0 shows the size unit of a record, rec1 (a character
   then a double) and rec2 (65 characters) whether records round to it */
struct rec0 { CHAR ch; };
struct rec1 { CHAR ch; LONGREAL x; };
struct rec2 { CHAR a[65]; };
struct { CHAR ch; struct rec0 x; } rec0a;

#define LINE(name, v) printf("%s %d %d\n", name, (int)sizeof(v.x), (int)((char *)&v.x - (char *)&v))

/* The record size unit: every record size is a multiple of it; 0 when the
   records follow no common unit (natural alignment). */
static int RecordUnit(void)
{
	int unit = (int)sizeof(struct rec0);
	if (sizeof(struct rec2) % unit != 0 || sizeof(struct rec1) % unit != 0) return 0;
	return unit;
}

int main(void)
{
	LINE("CHAR", c);
	LINE("BOOLEAN", b);
	LINE("SHORTINT", si);
	LINE("INTEGER", i);
	LINE("LONGINT", li);
	LINE("SET", s);
	LINE("REAL", r);
	LINE("LONGREAL", lr);
	LINE("PTR", p);
	LINE("PROC", f);
	printf("RECORD %d %d\n", RecordUnit(), (int)((char *)&rec0a.x - (char *)&rec0a));

	LONGINT one = 1;
	printf("ENDIAN %d %d\n", (int)*(signed char *)&one, 0);

	int x = 0, y = SYSTEM_MAXSET;
	if ((LONGINT)__SETRNG(x, y) != -1) printf("error: SETRNG(0, MAX(SET)) != -1\n");
	CHAR a[2] = {0x80, 0}, e[1] = {0};
	if (__STRCMP(a, e) < 0) printf("error: __STRCMP(a, b)  with extended ascii charcters; should be unsigned\n");
	return 0;
}
