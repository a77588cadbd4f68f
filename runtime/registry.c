/* registry.c: program start and end, the module and command registry, and the
   kernel's own module body. */

#include "heap.h"

LONGINT SYSTEM_argc, SYSTEM_argv;
SYSTEM_PTR SYSTEM_modules;

extern SYSTEM_FinNode SYSTEM_finRunning;

/* the kernel's record types; the anonymous one is the stack scan's probe record */
struct SYSTEM__1 {
	CHAR ch;
	SYSTEM_PTR p;
};

export LONGINT *SYSTEM_ModuleDesc__typ, *SYSTEM_CmdDesc__typ, *SYSTEM_FinDesc__typ, *SYSTEM__1__typ;

__TDESC(SYSTEM_ModuleDesc, 1, 2) = {
	__TDFLDS("ModuleDesc", sizeof(SYSTEM_ModuleDesc)),
	{offsetof(SYSTEM_ModuleDesc, next), offsetof(SYSTEM_ModuleDesc, cmds), -3 * SYSTEM_W}};
__TDESC(SYSTEM_CmdDesc, 1, 1) = {
	__TDFLDS("CmdDesc", sizeof(SYSTEM_CmdDesc)), {offsetof(SYSTEM_CmdDesc, next), -2 * SYSTEM_W}};
__TDESC(SYSTEM_FinDesc, 1, 1) = {
	__TDFLDS("FinDesc", sizeof(SYSTEM_FinDesc)), {offsetof(SYSTEM_FinDesc, next), -2 * SYSTEM_W}};
__TDESC(SYSTEM__1, 1, 1) = {__TDFLDS("", sizeof(struct SYSTEM__1)), {offsetof(struct SYSTEM__1, p), -2 * SYSTEM_W}};

static void EnumPtrs(void (*P)(void *))
{
	P(SYSTEM_modules);
	P(SYSTEM_fin);
	P(SYSTEM_finPending);
	P(SYSTEM_finRunning);
}

static void *SYSTEM__init(void)
{
	__DEFMOD;
	__REGMOD("SYSTEM", EnumPtrs);
	__INITYP(SYSTEM_ModuleDesc, SYSTEM_ModuleDesc, 0);
	__INITYP(SYSTEM_CmdDesc, SYSTEM_CmdDesc, 0);
	__INITYP(SYSTEM_FinDesc, SYSTEM_FinDesc, 0);
	__INITYP(SYSTEM__1, SYSTEM__1, 0);
	__ENDMOD;
}

void SYSTEM_INIT(int argc, LONGINT argvadr)
{
	SYSTEM_mainfrm = argvadr;
	SYSTEM_argc = argc;
	SYSTEM_argv = SYSTEM_WORD(argvadr);
	SYSTEM_ReadTestHooks();
	SYSTEM_InitHeap();
	SYSTEM_halt = -128;
	SYSTEM__init();
}

void SYSTEM_FINI(void) { SYSTEM_FINALL(); }

/* The kernel's own descriptor is registered before the module descriptor's
   type exists, so it is an untyped block. */
SYSTEM_PTR SYSTEM_REGMOD(CHAR *name, SYSTEM_EnumProc enumPtrs)
{
	SYSTEM_Module m = SYSTEM_ModuleDesc__typ != 0 ? SYSTEM_NEWREC((LONGINT)SYSTEM_ModuleDesc__typ)
	                                                : SYSTEM_NEWBLK(sizeof(SYSTEM_ModuleDesc));
	SYSTEM_COPY(name, m->name, sizeof m->name);
	m->refcnt = 0;
	m->enumPtrs = enumPtrs;
	m->next = SYSTEM_modules;
	SYSTEM_modules = m;
	return m;
}

void SYSTEM_REGCMD(SYSTEM_Module m, CHAR *name, SYSTEM_Command cmd)
{
	SYSTEM_Cmd c = SYSTEM_NEWREC((LONGINT)SYSTEM_CmdDesc__typ);
	SYSTEM_COPY(name, c->name, sizeof c->name);
	c->cmd = cmd;
	c->next = m->cmds;
	m->cmds = c;
}

void SYSTEM_REGTYP(SYSTEM_Module m, LONGINT typ)
{
	SYSTEM_WORD(typ) = m->types;
	m->types = typ;
}

void SYSTEM_INCREF(SYSTEM_Module m) { m->refcnt++; }
