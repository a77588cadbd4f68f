/* gcbench.h: the GCBench-style workload shared by both builds: a long-lived
   tree and a large array, then many short-lived trees built top-down and
   bottom-up.  NEW_NODE(n) and ROOT_* come from the including file. */

#include <stdio.h>
#include <sys/resource.h>
#include <time.h>

/* Workload drops one deep tree at once, keeps a second tree and a half-filled array reachable
   through the ROOT_* macros, then builds and counts throwaway trees of depth 4 to 16. The node
   counts add up to the checksum. */
enum { kStretchDepth = 18, kLongLivedDepth = 16, kArraySize = 500000, kMinDepth = 4, kMaxDepth = 16 };

static long TreeSize(int depth) { return (1L << (depth + 1)) - 1; }
/* Makes each depth allocate about the same number of nodes: depth 4 has trees of 31 nodes and gets
   1048574 / 31 = 33824 rounds, depth 16 gets 8. */
static long Iterations(int depth) { return 2 * TreeSize(kStretchDepth) / TreeSize(depth); }

/* Leaves keep the links NEW_NODE gave them, so Count stops correctly only if new nodes come with
   null links. */
static void Populate(int depth, Node n)
{
	if (depth <= 0) return;
	NEW_NODE(n->left);
	NEW_NODE(n->right);
	Populate(depth - 1, n->left);
	Populate(depth - 1, n->right);
}

static Node MakeTree(int depth)
{
	Node n;
	NEW_NODE(n);
	if (depth > 0) {
		n->left = MakeTree(depth - 1);
		n->right = MakeTree(depth - 1);
	}
	return n;
}

static long Count(Node n) { return n == 0 ? 0 : 1 + Count(n->left) + Count(n->right); }

static long Workload(void)
{
	long check = Count(MakeTree(kStretchDepth));
	NEW_NODE(ROOT_TREE);
	Populate(kLongLivedDepth, ROOT_TREE);
	NEW_ARRAY(kArraySize);
	for (long i = 0; i < kArraySize / 2; i++) ROOT_ARRAY[i] = 1.0 / (double)(i + 1);
	for (int d = kMinDepth; d <= kMaxDepth; d += 2) {
		for (long i = 0, n = Iterations(d); i < n; i++) {
			Node t;
			NEW_NODE(t);
			Populate(d, t);
			check += Count(t);
			check += Count(MakeTree(d));
		}
	}
	check += Count(ROOT_TREE);
	if (ROOT_ARRAY[1000] != 1.0 / 1001.0) check = -1;
	return check;
}

static void Report(const char *name, long check, struct timespec t0)
{
	struct timespec t1;
	struct rusage ru;
	clock_gettime(CLOCK_MONOTONIC, &t1);
	getrusage(RUSAGE_SELF, &ru);
	/* The nanosecond difference may be negative: from 1.9 s to 2.1 s it is 1 - 0.8 = 0.2. */
	double secs = (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9;
	printf("%s checksum %ld time %.3f s peak %ld KB\n", name, check, secs, ru.ru_maxrss);
}
