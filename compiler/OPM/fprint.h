#pragma once
// Fingerprint mixing: fp := rotate-left-by-1(fp XOR val) on 32 bits.
#include <cstdint>

namespace OPM {

void FPrint(int32_t& fp, int64_t val);
void FPrintSet(int32_t& fp, uint64_t set);
void FPrintReal(int32_t& fp, float r);
void FPrintLReal(int32_t& fp, double lr);

}  // namespace OPM
