/* rt_test.h: the checks of the kernel's test programs.  A program prints one
   line per failed check and exits with status 1 if any failed. */

#ifndef RT_TEST_H
#define RT_TEST_H

#include <stdio.h>
#include <stdlib.h>

static int rt_failures;

#define CHECK(cond) \
	((cond) ? (void)0 : (rt_failures++, (void)printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond)))
#define CHECK_EQ(a, b) \
	do { \
		long rt_a = (long)(a), rt_b = (long)(b); \
		if (rt_a != rt_b) { \
			rt_failures++; \
			printf("%s:%d: %s is %ld, expected %ld\n", __FILE__, __LINE__, #a, rt_a, rt_b); \
		} \
	} while (0)

/* the heap verifier and the kernel's test counters (heap.h) */
extern int SYSTEM_VerifyHeap(void);
extern LONGINT SYSTEM_collections;

#define CHECK_HEAP() CHECK(SYSTEM_VerifyHeap() == 0)
#define RT_DONE() \
	do { \
		if (rt_failures) printf("%d checks failed\n", rt_failures); \
		if (rt_failures) exit(1); \
	} while (0)

/* an optional scale factor from the command line, default 1 */
static inline long rt_scale(int argc, char **argv, long dflt)
{
	return argc > 1 ? atol(argv[1]) : dflt;
}

#endif
