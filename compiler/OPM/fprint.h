#pragma once
// Fingerprint mixing: fp := rotate-left-by-1(fp XOR val) on 32 bits.
//
// Values wider than 32 bits mix all their bits: a value that fits a signed
// 32-bit integer is mixed once (as on a 32-bit LONGINT, so such fingerprints do
// not depend on the target's word size); any other value mixes its low 32 bits,
// then its high 32 bits. A set mixes its low 32 bits, then its high 32 bits
// only when any of them is set.
#include <cstdint>

namespace OPM {

void FPrint(int32_t& fp, int64_t val);
void FPrintSet(int32_t& fp, uint64_t set);
void FPrintReal(int32_t& fp, float r);        // the 32 bits of the IEEE single
void FPrintLReal(int32_t& fp, double lr);     // low 32 bits of the double, then high

}  // namespace OPM
