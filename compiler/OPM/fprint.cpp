/*
 * Folds integers, sets and the raw bits of reals into a 32-bit fingerprint held by the caller;
 * each mix rotates the earlier ones, so the order of calls matters.
 */
#include "OPM/fprint.h"

#include <cstring>

namespace OPM {

namespace {

void Mix(int32_t& fp, uint32_t v) {
  uint32_t x = static_cast<uint32_t>(fp) ^ v;
  fp = static_cast<int32_t>((x << 1) | (x >> 31));
}

uint32_t Low(uint64_t v) { return static_cast<uint32_t>(v); }
uint32_t High(uint64_t v) { return static_cast<uint32_t>(v >> 32); }

}  // namespace

void FPrint(int32_t& fp, int64_t val) {
  uint64_t u = static_cast<uint64_t>(val);
  Mix(fp, Low(u));
  // -1 mixes once, as 0xFFFFFFFF; 2^31 mixes 0x80000000 and then 0, which still rotates fp.
  if (val < INT32_MIN || val > INT32_MAX) Mix(fp, High(u));
}

void FPrintSet(int32_t& fp, uint64_t set) {
  Mix(fp, Low(set));
  if (High(set) != 0) Mix(fp, High(set));
}

void FPrintReal(int32_t& fp, float r) {
  uint32_t u;
  std::memcpy(&u, &r, sizeof u);
  Mix(fp, u);
}

void FPrintLReal(int32_t& fp, double lr) {
  uint64_t u;
  std::memcpy(&u, &lr, sizeof u);
  Mix(fp, Low(u));
  Mix(fp, High(u));
}

}  // namespace OPM
