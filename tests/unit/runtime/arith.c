/* Arithmetic, set, string and shift helpers of the runtime header, as tables
   of cases; each macro and its function form must agree. */

#include "SYSTEM.h"
#include "rt_test.h"

/* DIV rounds toward minus infinity and MOD takes the sign of the positive divisor: -7 DIV 2 is -4
   with remainder 1, where C's own / and % give -3 and -1. */
static void DivMod(void)
{
	static const struct {
		LONGINT x, y, div, mod;
	} cases[] = {{-7, 2, -4, 1}, {7, 2, 3, 1},  {-6, 2, -3, 0},  {-6, 3, -2, 0},  {-1, 10, -1, 9},
	             {-10, 10, -1, 0}, {0, 5, 0, 0}, {-9223372036854775807L - 1, 2, -4611686018427387904L, 0}};
	for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; i++) {
		/* volatile makes the operands unknown at compile time, so the division happens at run time
		   instead of being folded. */
		volatile LONGINT x = cases[i].x, y = cases[i].y;
		CHECK_EQ(__DIVF(x, y), cases[i].div);
		CHECK_EQ(__MODF(x, y), cases[i].mod);
		CHECK_EQ(__MOD(x, y), cases[i].mod);
		CHECK_EQ(__DIV(x, y), cases[i].div);
		/* The smallest LONGINT does not fit an INTEGER, so that row gets a dummy 0 here and the
		   next line skips it. */
		INTEGER xi = (INTEGER)(x > -1000 ? x : 0);
		if (x > -1000) CHECK_EQ((int)__DIV(xi, (INTEGER)y), cases[i].div);
	}
	/* INTEGER operands near the limits: nothing may overflow on the way */
	static const struct {
		/* For -2 and 2147483647 the quotient is -1 and the remainder -2 + 2147483647 = 2147483645. */
		INTEGER x, y, div, mod;
	} ints[] = {{-2, 2147483647, -1, 2147483645},
	            {-2147483647 - 1, 2, -1073741824, 0},
	            {-2147483647 - 1, 2147483647, -2, 2147483646},
	            {-2147483647, 2147483647, -1, 0},
	            {2147483647, 2147483647, 1, 0}};
	for (unsigned i = 0; i < sizeof ints / sizeof ints[0]; i++) {
		volatile INTEGER x = ints[i].x, y = ints[i].y;
		CHECK_EQ(__DIV(x, y), ints[i].div);
		CHECK_EQ((int)__DIVF(x, y), ints[i].div);
		CHECK_EQ((int)__MOD(x, y), ints[i].mod);
		CHECK_EQ((int)__MODF(x, y), ints[i].mod);
	}
	/* every sign: x = (x DIV y) * y + x MOD y with 0 <= x MOD y < y */
	long bad = 0;
	for (volatile LONGINT x = -200; x <= 200; x++)
		for (volatile LONGINT y = 1; y <= 20; y++) {
			LONGINT q = __DIV(x, y), r = __MOD(x, y);
			/* Counts every violation over the 401 * 20 pairs, so a fault prints one line, not
			   thousands. */
			bad += q * y + r != x || r < 0 || r >= y || q != __DIVF(x, y) || r != __MODF(x, y);
		}
	CHECK_EQ(bad, 0);
	CHECK_EQ(__MASK(-7L, -4L), 1); /* -7 MOD 4 */
}

static void EntierAsh(void)
{
	static const struct {
		double x;
		LONGINT r;
	} ent[] = {{-1.5, -2}, {1.5, 1}, {-0.5, -1}, {-2.0, -2}, {0.0, 0}, {3.999, 3}};
	/* Rounds down, not toward zero: -0.5 gives -1, where a C cast gives 0. */
	for (unsigned i = 0; i < sizeof ent / sizeof ent[0]; i++) CHECK_EQ(__ENTIER(ent[i].x), ent[i].r);
	static const struct {
		LONGINT x, n, r;
	} ash[] = {{1, 3, 8}, {-1, 3, -8}, {-8, -2, -2}, {-7, -1, -4}, {7, -1, 3}, {5, 0, 5}};
	for (unsigned i = 0; i < sizeof ash / sizeof ash[0]; i++) {
		volatile LONGINT x = ash[i].x, n = ash[i].n;
		/* A negative n shifts right and rounds down: -7 by -1 is -4, not -3. */
		CHECK_EQ(__ASH(x, n), ash[i].r);
		CHECK_EQ(__ASHF(x, n), ash[i].r);
	}
	CHECK_EQ(__ASHL(-3, 2), -12);
	CHECK_EQ(__ASHR(-12, 2), -3);
	CHECK_EQ(__ABSF(-5), 5);
	CHECK(__ABSFD(-2.5) == 2.5);
}

static void Sets(void)
{
	volatile int a = 0, b = 63, c = 5, d = 3;
	/* The full range 0..63 sets all 64 bits, which read as -1; a range whose lower bound exceeds
	   its upper one is empty. */
	CHECK((LONGINT)__SETRNG(a, b) == -1);
	CHECK(__SETRNG(c, d) == 0);
	/* Bits 3, 4 and 5: 8 + 16 + 32 = 0x38. */
	CHECK(__SETRNG(d, c) == 0x38);
	CHECK(__SETRNG(b, b) == (SET)1 << 63);
	CHECK(__IN(c, __SETOF(5)) && !__IN(d, __SETOF(5)));
	CHECK(__IN(b, __SETRNG(b, b)));
}

static void Shifts(void)
{
	CHECK_EQ(__LSHL(1, 3, INTEGER), 8);
	/* The shift is logical at the width of the named type: 32 ones moved right by 28 leave four,
	   15. */
	CHECK_EQ(__LSHR(-1, 28, INTEGER), 15);
	CHECK_EQ(__LSH(-1, -28, INTEGER), 15);
	/* A count beyond the width must give 0, although a plain C shift by that much is undefined. */
	CHECK_EQ(__LSH(1, 40, INTEGER), 0);
	CHECK_EQ(__LSH((CHAR)0x81, 1, CHAR), 2);
	/* The bit shifted out at the top returns at the bottom, so 0x81 becomes 3 where __LSH gives 2. */
	CHECK_EQ(__ROTL((CHAR)0x81, 1, CHAR), 3);
	CHECK_EQ(__ROTR((CHAR)0x81, 1, CHAR), 0xc0);
	CHECK_EQ(__ROT(1, -1, INTEGER), (INTEGER)0x80000000);
	CHECK_EQ(__ROT(1L, 64, LONGINT), 1);
}

static void Strings(void)
{
	static const struct {
		const char *x, *y;
		int sign;
	} cmp[] = {{"abc", "abc", 0}, {"abc", "abcd", -1}, {"abd", "abc", 1}, {"", "", 0},
	           {"\x80", "", 1},    {"\x80", "z", 1},    {"a", "\xff", -1}};
	for (unsigned i = 0; i < sizeof cmp / sizeof cmp[0]; i++) {
		int r = __STRCMP(cmp[i].x, cmp[i].y);
		/* Only the sign of the comparison matters, so r is reduced to -1, 0 or 1. Characters count
		   as unsigned: "\x80" must sort after "z". */
		CHECK_EQ((r > 0) - (r < 0), cmp[i].sign);
	}
	CHAR dst[20], small[4] = {'x', 'x', 'x', 'x'};
	memset(dst, 'x', sizeof dst);
	__COPY("abcdefghijklmnopqrstuvwxyz1234", dst, 20); /* 19 characters and 0X */
	CHECK(memcmp(dst, "abcdefghijklmnopqrs", 20) == 0);
	__COPY("ab", small, 4);
	/* The last x shows that copying stops after the 0X and does not pad the target. */
	CHECK(memcmp(small, "ab\0x", 4) == 0);
	CHECK_EQ(__CAP('a'), 'A');
	CHECK_EQ(__CHR(65), 'A');
	CHECK_EQ(__SHORT(-128, 128), -128);
	/* The limit itself is excluded, so 2147483647 is the largest value that passes. */
	CHECK_EQ(__SHORTF(2147483647L, 2147483648L), 2147483647);
	CHECK_EQ(__XF(9, 10), 9);
	CHECK(__ODD(-3) && !__ODD(4));
}

static void Memory(void)
{
	LONGINT w = 0x10;
	CHECK(__BIT(&w, 4) && !__BIT(&w, 3));
	CHAR buf[8] = "abcdefg";
	/* A plain ascending byte copy would spread the first a over the whole target. */
	__MOVE(buf, buf + 1, 6); /* overlapping ranges move correctly */
	CHECK(memcmp(buf, "aabcdef", 7) == 0);
	double r = 1.0;
	/* Reinterprets the bits of 1.0 as an IEEE double; a conversion would give 1. */
	CHECK_EQ(__VAL(LONGINT, r), 0x3ff0000000000000L);
	LONGINT g;
	__GET(&w, g, LONGINT);
	__PUT(&w, g + 1, LONGINT);
	CHECK_EQ(w, 0x11);
}

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("A", 0);
	/* BEGIN */
	DivMod();
	EntierAsh();
	Sets();
	Shifts();
	Strings();
	Memory();
	RT_DONE();
	__FINI;
}
