/* GCBench on the Boehm collector: the same workload and checksum. */

#include <gc.h>

/* Maps the node, array and root macros to Boehm allocations and two static pointers, then times
   Workload with the collector's set-up included. */
typedef struct NodeDesc *Node;
struct NodeDesc {
	Node left, right;
	int i, j;
};

static Node tree;
static double *array;

#define NEW_NODE(p) ((p) = GC_MALLOC(sizeof(struct NodeDesc)))
/* Atomic blocks are not scanned for pointers; doubles hold none. */
#define NEW_ARRAY(n) (array = GC_MALLOC_ATOMIC((size_t)(n) * sizeof(double)))
#define ROOT_TREE tree
#define ROOT_ARRAY array
#include "gcbench.h"

int main(void)
{
	struct timespec t0;
	clock_gettime(CLOCK_MONOTONIC, &t0);
	GC_INIT();
	long check = Workload();
	Report("boehm", check, t0);
	return 0;
}
