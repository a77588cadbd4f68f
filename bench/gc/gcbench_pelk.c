/* GCBench on the pelk kernel, written the way the generator writes a module. */

#include "SYSTEM.h"

/* Maps the workload's macros to the kernel's allocation calls; main registers the module's global
   pointers and the node type before Workload allocates its first node. */
typedef struct B_NodeDesc *B_Node;
typedef struct B_NodeDesc {
	B_Node left, right;
	INTEGER i, j;
} B_NodeDesc;
typedef B_Node Node;

static B_Node B_tree;
static struct {
	LONGINT len[1];
	LONGREAL data[1];
} *B_array;
export LONGINT *B_NodeDesc__typ;

/* Hands P both module-level pointers, the roots of the long-lived tree and the array. */
static void EnumPtrs(void (*P)(void *))
{
	P(B_tree);
	P(B_array);
}

/* 0 and 8 are the offsets of left and right with 8-byte pointers, so a change of the field order
   must be matched here. */
__TDESC(B_NodeDesc, 1, 2) = {__TDFLDS("NodeDesc", 24), {0, 8, -24}};

#define NEW_NODE(p) __NEW(p, B_NodeDesc)
#define NEW_ARRAY(n) (B_array = SYSTEM_NEWARR(NIL, 8, 8, 1, 1, (LONGINT)(n)))
#define ROOT_TREE B_tree
#define ROOT_ARRAY B_array->data
#include "gcbench.h"

int main(int argc, char **argv)
{
	struct timespec t0;
	clock_gettime(CLOCK_MONOTONIC, &t0);
	__INIT(argc, argv);
	__REGMAIN("B", EnumPtrs);
	__INITYP(B_NodeDesc, B_NodeDesc, 0);
	/* BEGIN */
	long check = Workload();
	Report("pelk ", check, t0);
	__FINI;
}
