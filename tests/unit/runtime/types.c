/* Type descriptors: type tests and guards at every extension level 0..15,
   method inheritance and overriding, block sizes from compiled sizes, and the
   module registry (reference counts, commands, truncated names). */

#include "SYSTEM.h"
#include "rt_test.h"

/* T0 .. T15, each extending the one before with one field */
#define FIELDS0 LONGINT f0;
/* Each list repeats the one before as its prefix, so a record of level i starts with the exact
   layout of level i - 1 and can be accessed through a pointer to any of its base types. Level i
   takes 8 * (i + 1) bytes. */
#define FIELDS1 FIELDS0 LONGINT f1;
#define FIELDS2 FIELDS1 LONGINT f2;
#define FIELDS3 FIELDS2 LONGINT f3;
#define FIELDS4 FIELDS3 LONGINT f4;
#define FIELDS5 FIELDS4 LONGINT f5;
#define FIELDS6 FIELDS5 LONGINT f6;
#define FIELDS7 FIELDS6 LONGINT f7;
#define FIELDS8 FIELDS7 LONGINT f8;
#define FIELDS9 FIELDS8 LONGINT f9;
#define FIELDS10 FIELDS9 LONGINT f10;
#define FIELDS11 FIELDS10 LONGINT f11;
#define FIELDS12 FIELDS11 LONGINT f12;
#define FIELDS13 FIELDS12 LONGINT f13;
#define FIELDS14 FIELDS13 LONGINT f14;
#define FIELDS15 FIELDS14 LONGINT f15;
#define REC(i) typedef struct Y_T##i { FIELDS##i } Y_T##i; export LONGINT *Y_T##i##__typ;
REC(0) REC(1) REC(2) REC(3) REC(4) REC(5) REC(6) REC(7)
REC(8) REC(9) REC(10) REC(11) REC(12) REC(13) REC(14) REC(15)

/* T0 declares method 0; T1 overrides it and declares method 1; T8 overrides
   method 0, T5 method 1; all others inherit */
#define DESC(i, nm) __TDESC(Y_T##i, (nm) + 1, 0) = {__TDFLDS("T" #i, 8 * ((i) + 1)), {-8}};
DESC(0, 1) DESC(1, 2) DESC(2, 2) DESC(3, 2) DESC(4, 2) DESC(5, 2) DESC(6, 2) DESC(7, 2)
DESC(8, 2) DESC(9, 2) DESC(10, 2) DESC(11, 2) DESC(12, 2) DESC(13, 2) DESC(14, 2) DESC(15, 2)

static LONGINT Y_T0_Id(Y_T0 *self) { (void)self; return 0; }
/* Each Id returns the level that defines it, and each Kind 100 plus that level, so a result tells
   which override ran. */
static LONGINT Y_T1_Id(Y_T1 *self) { (void)self; return 1; }
static LONGINT Y_T8_Id(Y_T8 *self) { (void)self; return 8; }
static LONGINT Y_T1_Kind(Y_T1 *self) { (void)self; return 101; }
static LONGINT Y_T5_Kind(Y_T5 *self) { (void)self; return 105; }
/* The method is looked up through the object's own tag, not the static type; 0 and 1 are the
   method numbers given to __INITBP. */
#define __Y_T0_Id(self) __SEND(__TYPEOF(self), 0, LONGINT (*)(void *), (self))
#define __Y_T1_Kind(self) __SEND(__TYPEOF(self), 1, LONGINT (*)(void *), (self))

/* records whose block sizes follow from their compiled sizes */
#define SIZED(n) typedef struct Y_S##n { CHAR c[n]; } Y_S##n; export LONGINT *Y_S##n##__typ; \
	__TDESC(Y_S##n, 1, 0) = {__TDFLDS("S" #n, n), {-8}};
/* Sizes come in pairs on both sides of a block limit: 24 bytes still fit the 32-byte block, 25 do
   not. */
SIZED(1) SIZED(24) SIZED(25) SIZED(56) SIZED(57) SIZED(248) SIZED(249)

static int cmdRuns;
static void Y_Cmd(void) { cmdRuns++; }

/* a module imported by three others */
static void *Y_Base__init(void)
{
	__DEFMOD;
	__REGMOD("Base", 0);
	__ENDMOD;
}
/* Imports come before the module's own registration, so an imported module is already on the list
   when its importer is added. */
static void *Y_A__init(void)
{
	__DEFMOD;
	__IMPORT(Y_Base);
	__REGMOD("A", 0);
	__REGCMD("Do", Y_Cmd);
	__REGCMD("Again", Y_Cmd);
	__ENDMOD;
}
static void *Y_B__init(void)
{
	__DEFMOD;
	__IMPORT(Y_Base);
	/* This name has 25 characters, more than the registry keeps. */
	__REGMOD("ModuleNameOfTwentyFiveChr", 0);
	__ENDMOD;
}
static void *Y_C__init(void)
{
	__DEFMOD;
	__IMPORT(Y_A);
	__IMPORT(Y_Base);
	__REGMOD("C", 0);
	__ENDMOD;
}

#define SYSTEM_WORD(a) (*(LONGINT *)(a))

/* Compares with the stored name, so a long module name is found only by its truncated form.
   Returns 0 if there is none. */
static SYSTEM_Module Find(const char *name)
{
	for (SYSTEM_Module m = SYSTEM_modules; m != 0; m = m->next)
		if (__STRCMP(m->name, name) == 0) return m;
	return 0;
}

/* The table holds the addresses of the tag variables, because the tags are set only when main runs
   __INITYP. Call it after that, with a level from 0 to 15. */
static void *New(int level)
{
	static LONGINT **tags[] = {&Y_T0__typ, &Y_T1__typ, &Y_T2__typ, &Y_T3__typ, &Y_T4__typ, &Y_T5__typ,
	                           &Y_T6__typ, &Y_T7__typ, &Y_T8__typ, &Y_T9__typ, &Y_T10__typ, &Y_T11__typ,
	                           &Y_T12__typ, &Y_T13__typ, &Y_T14__typ, &Y_T15__typ};
	return SYSTEM_NEWREC((LONGINT)*tags[level]);
}

#define ISAT(p, i) __ISP(p, Y_T##i, i)
/* Written out sixteen times because the level is pasted into the type name and cannot be a loop
   variable. An object of T3 passes for levels 0 to 3 and gives 4. */
static int TestedLevels(void *p)
{
	int n = 0;
	n += ISAT(p, 0); n += ISAT(p, 1); n += ISAT(p, 2); n += ISAT(p, 3);
	n += ISAT(p, 4); n += ISAT(p, 5); n += ISAT(p, 6); n += ISAT(p, 7);
	n += ISAT(p, 8); n += ISAT(p, 9); n += ISAT(p, 10); n += ISAT(p, 11);
	n += ISAT(p, 12); n += ISAT(p, 13); n += ISAT(p, 14); n += ISAT(p, 15);
	return n;
}

static void TypeTests(void)
{
	/* T1 to T7 use T1's override, T8 to T15 that of T8. */
	static const LONGINT ids[16] = {0, 1, 1, 1, 1, 1, 1, 1, 8, 8, 8, 8, 8, 8, 8, 8};
	for (int lev = 0; lev < 16; lev++) {
		void *p = New(lev);
		CHECK_EQ(TestedLevels(p), lev + 1); /* an extension of exactly the levels 0 .. lev */
		CHECK(__GUARDP(p, Y_T0, 0) == p);
		CHECK_EQ(__Y_T0_Id(p), ids[lev]);
		/* T0 has no method 1, so level 0 must not be sent it. */
		if (lev >= 1) CHECK_EQ(__Y_T1_Kind(p), lev >= 5 ? 105 : 101);
	}
	Y_T15 *p15 = New(15);
	CHECK(__GUARDP(p15, Y_T15, 15) == p15);
	/* Works on tags without an object. The relation goes one way: T8 extends T7, but T7 is no T8. */
	CHECK(__IS(Y_T15__typ, Y_T7, 7) && !__IS(Y_T7__typ, Y_T8, 8));
	/* a VAR record parameter: the guard goes through its tag parameter */
	Y_T3 *r = New(9);
	/* r has static type T3 but points to a T9. The first guard accepts any extension of T3, the
	   second asks for exactly T9. */
	LONGINT *r__typ = __TYPEOF(r);
	__GUARDR(r, Y_T3, 3).f3 = 33;
	CHECK_EQ(r->f3, 33);
	__GUARDEQR(r, r__typ, Y_T9).f9 = 99;
	CHECK_EQ(((Y_T9 *)r)->f9, 99);
}

static void BlockSizes(void)
{
	static const struct {
		LONGINT **typ;
		LONGINT blksz;
	} cases[] = {{&Y_S1__typ, 32}, {&Y_S24__typ, 32}, {&Y_S25__typ, 64}, {&Y_S56__typ, 64},
	             {&Y_S57__typ, 96}, {&Y_S248__typ, 256}, {&Y_S249__typ, 288}, {&Y_T15__typ, 160}};
	/* The first word of a descriptor is the block size: the record plus an 8-byte tag, rounded up
	   to a multiple of 32. So 248 + 8 gives 256, 249 + 8 = 257 gives 288, and T15 with 128 + 8
	   gives 160. */
	for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; i++) CHECK_EQ(**cases[i].typ, cases[i].blksz);
	/* A tag points at the blksz field inside the descriptor, so its offset is subtracted to reach
	   the head with the name. */
	SYSTEM_TDHead *d = (SYSTEM_TDHead *)((char *)Y_T5__typ - offsetof(SYSTEM_TDHead, blksz));
	CHECK(__STRCMP(d->name, "T5") == 0);
	CHECK(Y_T5__typ[SYSTEM_TD_MODULE] == (LONGINT)Find("Y"));
}

static void Registry(void)
{
	SYSTEM_Module base = Find("Base"), a = Find("A");
	CHECK(base != 0 && a != 0);
	/* The checks above only record a failure, so leave before a null module is dereferenced. */
	if (base == 0 || a == 0) return;
	/* A, B and C each import Base; main does not import it directly. */
	CHECK_EQ(base->refcnt, 3);
	CHECK_EQ(a->refcnt, 2); /* main and C */
	CHECK(Find("ModuleNameOfTwentyF") != 0); /* the first 19 characters */
	/* Commands are linked newest first, so "Again" precedes "Do" although it was registered
	   second. */
	CHECK(__STRCMP(a->cmds->name, "Again") == 0 && __STRCMP(a->cmds->next->name, "Do") == 0);
	a->cmds->cmd();
	CHECK_EQ(cmdRuns, 1);
	/* the list runs newest first: a module stands before those it imports */
	CHECK(Find("C")->next == Find("ModuleNameOfTwentyF") || Find("C")->next == base);
	/* The module and command records must survive a collection, as later lookups still follow
	   these links. */
	SYSTEM_GC(1);
	CHECK(Find("A") == a && a->cmds->next != 0);
	CHECK_HEAP();
	int types = 0;
	/* The first word of each entry links to the next type of the module. */
	for (LONGINT t = Find("Y")->types; t != 0; t = SYSTEM_WORD(t)) types++;
	/* The sixteen types T0 to T15 and the seven sized records. */
	CHECK_EQ(types, 23);
}


int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__IMPORT(Y_A);
	__IMPORT(Y_B);
	__IMPORT(Y_C);
	__REGMAIN("Y", 0);
	/* A base must be complete, its methods included, before a type that extends it is initialised.
	   T2 to T4 set no methods themselves and rely on the two that T1 has by then. */
	__INITYP(Y_T0, Y_T0, 0);
	__INITBP(Y_T0, Y_T0_Id, 0);
	__INITYP(Y_T1, Y_T0, 1);
	__INITBP(Y_T1, Y_T1_Id, 0);
	__INITBP(Y_T1, Y_T1_Kind, 1);
	__INITYP(Y_T2, Y_T1, 2); __INITYP(Y_T3, Y_T2, 3); __INITYP(Y_T4, Y_T3, 4);
	__INITYP(Y_T5, Y_T4, 5);
	/* Replaces method 1 only; method 0 stays the one inherited from T1. */
	__INITBP(Y_T5, Y_T5_Kind, 1);
	__INITYP(Y_T6, Y_T5, 6); __INITYP(Y_T7, Y_T6, 7);
	__INITYP(Y_T8, Y_T7, 8);
	__INITBP(Y_T8, Y_T8_Id, 0);
	__INITYP(Y_T9, Y_T8, 9); __INITYP(Y_T10, Y_T9, 10); __INITYP(Y_T11, Y_T10, 11);
	__INITYP(Y_T12, Y_T11, 12); __INITYP(Y_T13, Y_T12, 13); __INITYP(Y_T14, Y_T13, 14);
	__INITYP(Y_T15, Y_T14, 15);
	/* These records extend nothing: each names itself as base, at level 0. */
	__INITYP(Y_S1, Y_S1, 0); __INITYP(Y_S24, Y_S24, 0); __INITYP(Y_S25, Y_S25, 0);
	__INITYP(Y_S56, Y_S56, 0); __INITYP(Y_S57, Y_S57, 0); __INITYP(Y_S248, Y_S248, 0);
	__INITYP(Y_S249, Y_S249, 0);
	/* BEGIN */
	(void)rt_scale(argc, argv, 1);
	TypeTests();
	BlockSizes();
	Registry();
	RT_DONE();
	__FINI;
}
