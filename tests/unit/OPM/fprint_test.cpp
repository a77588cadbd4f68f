// Fingerprint mixing on 32 bits, and how wider values take part.
#include <gtest/gtest.h>

#include <cstdint>

#include "OPM/fprint.h"

namespace {
int32_t Mixed(int32_t fp, int64_t v) {
  OPM::FPrint(fp, v);
  return fp;
}
}  // namespace

TEST(FPrint, RotatesTheXorLeftByOne) {
  struct Case {
    int32_t fp;
    int64_t val;
    int32_t result;
  };
  const Case cases[] = {
      {0, 1, 2},
      {INT32_MIN, 0, 1},               // the top bit comes round to bit 0
      {0x12345678, 0x12345678, 0},
      {0, -1, -1},                     // fits 32 bits: mixed once
      {0, INT32_MIN, 1},
      {0, 0x40000000, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(Mixed(c.fp, c.val), c.result) << c.fp << " " << c.val;
}

TEST(FPrint, WideValuesMixTheirHighHalf) {
  // Beyond 32 bits: low half, then high half.
  int32_t expect = Mixed(Mixed(0, 0), 1);
  EXPECT_EQ(Mixed(0, int64_t{1} << 32), expect);
  EXPECT_NE(Mixed(0, int64_t{1} << 32), Mixed(0, 0));
  EXPECT_NE(Mixed(0, INT64_MIN), Mixed(0, 0));
  EXPECT_NE(Mixed(0, 0x80000000LL), Mixed(0, INT32_MIN));  // 2^31 does not fit, -2^31 does

  int32_t a = 0, b = 0;
  OPM::FPrintSet(a, 0x5);
  OPM::FPrint(b, 0x5);
  EXPECT_EQ(a, b);  // a set of small elements mixes as before
  a = 0;
  OPM::FPrintSet(a, uint64_t{1} << 40);
  EXPECT_EQ(a, Mixed(Mixed(0, 0), 1 << 8));
}

TEST(FPrint, RealsMixTheirBitPatterns) {
  int32_t fp = 0;
  OPM::FPrintReal(fp, 1.0f);
  EXPECT_EQ(fp, Mixed(0, 0x3F800000));
  fp = 0;
  OPM::FPrintLReal(fp, 1.0);  // 3FF00000 00000000: low word, then high word
  EXPECT_EQ(fp, Mixed(Mixed(0, 0), 0x3FF00000));
}
