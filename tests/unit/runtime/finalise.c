/* Finalisers run once: for objects that became unreachable, in the first
   collection after that; again never; the rest at program end.  Finalisers
   that allocate, collect and register new finalisers neither skip nor repeat
   one, and every object is intact when its finaliser sees it. */

#include "SYSTEM.h"
#include "rt_test.h"

#define N 200
#define MAGIC 0x5eed

typedef struct F_ObjDesc *F_Obj;
typedef struct F_ObjDesc {
	F_Obj link;
	LONGINT id, magic;
} F_ObjDesc;

typedef struct {
	LONGINT len[1];
	F_Obj data[1];
} *F_Objs;

static F_Objs F_kept;
static F_Obj F_late; /* objects registered by finalisers */
export LONGINT *F_ObjDesc__typ;

static void EnumPtrs(void (*P)(void *))
{
	P(F_kept);
	P(F_late);
}

__TDESC(F_ObjDesc, 1, 1) = {__TDFLDS("ObjDesc", 24), {0, -16}};

static int runs[2 * N + 1];
static int damaged;

static F_Obj NewObj(LONGINT id)
{
	F_Obj o;
	__NEW(o, F_ObjDesc);
	o->id = id;
	o->magic = MAGIC;
	o->link = NIL;
	return o;
}

static void Count(F_Obj o)
{
	if (o->magic != MAGIC || o->id < 0 || o->id > 2 * N) {
		damaged++;
		return;
	}
	runs[o->id]++;
}

static void Plain(SYSTEM_PTR obj) { Count(obj); }

/* allocates garbage, collects (with stack scan: the interrupted program may
   hold pointers only in its frames), and registers a finaliser for a new
   object that nothing references */
static void Busy(SYSTEM_PTR obj)
{
	F_Obj o = obj;
	for (int i = 0; i < 50; i++) (void)NewObj(-1);
	SYSTEM_GC(1);
	if (o->id < N + N / 2) SYSTEM_REGFIN(NewObj(o->id + N / 2), Plain);
	Count(o);
}

static void Register(void)
{
	F_kept = SYSTEM_NEWARR(POINTER__typ, 8, 8, 1, 1, (LONGINT)N);
	for (int i = 0; i < N; i++) {
		F_Obj o = NewObj(i);
		SYSTEM_REGFIN(o, Plain);
		F_kept->data[i] = o;
	}
	for (int i = N; i < N + N / 2; i++) SYSTEM_REGFIN(NewObj(i), Busy);
}

static int Sum(int from, int to)
{
	int s = 0;
	for (int i = from; i < to; i++) s += runs[i];
	return s;
}

int main(int argc, char **argv)
{
	__INIT(argc, argv);
	__REGMAIN("F", EnumPtrs);
	__INITYP(F_ObjDesc, F_ObjDesc, 0);
	/* BEGIN */
	(void)rt_scale(argc, argv, 1);
	Register();
	for (int i = 0; i < N; i += 2) F_kept->data[i] = NIL; /* drop the even ones */
	SYSTEM_GC(0);
	for (int i = 0; i < N; i++) CHECK_EQ(runs[i], i % 2 == 0);
	CHECK_EQ(Sum(N, N + N / 2), N / 2); /* the busy ones ran once each */
	LONGINT after1 = SYSTEM_allocated;
	SYSTEM_GC(0);
	SYSTEM_GC(0);
	CHECK(SYSTEM_allocated < after1); /* the finalised objects are reclaimed later */
	for (int i = 0; i < N; i++) CHECK_EQ(runs[i], i % 2 == 0);
	CHECK_HEAP();
	SYSTEM_FINALL();
	for (int i = 0; i < 2 * N; i++) CHECK_EQ(runs[i], 1);
	CHECK_EQ(damaged, 0);
	RT_DONE();
	__FINI;
}
