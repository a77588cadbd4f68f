// Constant DIV and MOD fold to what the runtime computes, for every sign, and
// the checked arithmetic never overflows the host.
#include "OPB/arith.h"
#include "builder_fixture.h"

namespace opb_test {
namespace {

// The runtime's division for a positive divisor: for a negative dividend the
// quotient is -((y - 1 - x) DIV y) and the remainder y - ((-x) MOD y) (0 when
// that is 0), both in unsigned arithmetic so that the most negative x works.
int64_t RuntimeDiv(int64_t x, int64_t y) {
  uint64_t ux = static_cast<uint64_t>(x), uy = static_cast<uint64_t>(y);
  if (x >= 0) return static_cast<int64_t>(ux / uy);
  return static_cast<int64_t>(0 - (uy - ux - 1) / uy);
}

int64_t RuntimeMod(int64_t x, int64_t y) {
  uint64_t ux = static_cast<uint64_t>(x), uy = static_cast<uint64_t>(y);
  if (x >= 0) return static_cast<int64_t>(ux % uy);
  uint64_t r = (0 - ux) % uy;
  return r != 0 ? static_cast<int64_t>(uy - r) : 0;
}

int64_t Folded(int op, int64_t x, int64_t y) {
  OPT::Node a = Int(x);
  OPB::Op(op, a, Int(y));
  EXPECT_EQ(a->class_, OPT::ncConst);
  return a->conval->intval;
}

class DivMod : public Builder {};

TEST_F(DivMod, PositiveDivisorMatchesRuntimeForEverySignOfDividend) {
  const int64_t xs[] = {0, 1, 6, 7, 8, -1, -6, -7, -8, -9, INT32_MAX, INT32_MIN,
                        INT64_MAX, INT64_MIN, INT64_MIN + 1, -(int64_t{1} << 40) - 3};
  const int64_t ys[] = {1, 2, 3, 7, 10, 255, INT32_MAX, int64_t{1} << 33, INT64_MAX};
  for (int64_t x : xs) {
    for (int64_t y : ys) {
      EXPECT_EQ(Folded(OPS::symDiv, x, y), RuntimeDiv(x, y)) << x << " DIV " << y;
      EXPECT_EQ(Folded(OPS::symMod, x, y), RuntimeMod(x, y)) << x << " MOD " << y;
    }
  }
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(DivMod, KnownValues) {
  struct Row { int64_t x, y, div, mod; };
  const Row rows[] = {
      {7, 2, 3, 1},    {-7, 2, -4, 1},  {-8, 2, -4, 0},  {-6, 3, -2, 0},
      {-1, 10, -1, 9}, {-10, 10, -1, 0}, {7, -2, -4, -1}, {-7, -2, 3, -1},
      {6, -3, -2, 0},  {-6, -3, 2, 0},  {0, -5, 0, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Folded(OPS::symDiv, r.x, r.y), r.div) << r.x << " DIV " << r.y;
    EXPECT_EQ(Folded(OPS::symMod, r.x, r.y), r.mod) << r.x << " MOD " << r.y;
    // x = (x DIV y) * y + x MOD y for every sign
    EXPECT_EQ(r.div * r.y + r.mod, r.x);
  }
}

// A negative divisor: DIV rounds towards minus infinity and MOD takes the
// divisor's sign, keeping x = (x DIV y) * y + x MOD y.
TEST_F(DivMod, NegativeDivisorKeepsTheDivisionIdentity) {
  const int64_t xs[] = {0, 1, 5, -1, -5, 100, -100, INT64_MAX, INT64_MIN + 1};
  const int64_t ys[] = {-1, -2, -3, -7, -100, INT64_MIN + 1};
  for (int64_t x : xs) {
    for (int64_t y : ys) {
      int64_t q = 0, m = OPB::ConstMod(x, y);
      ASSERT_TRUE(OPB::ConstDiv(x, y, q)) << x << " DIV " << y;
      EXPECT_TRUE(m <= 0 && m > y) << x << " MOD " << y << " = " << m;
      EXPECT_EQ(static_cast<__int128>(q) * y + m, x) << x << " " << y;
    }
  }
}

TEST_F(DivMod, ShiftsStayInRange) {
  struct Row { int64_t x, n; bool ok; int64_t r; };
  const Row rows[] = {
      {1, 62, true, int64_t{1} << 62}, {1, 63, false, 0}, {-1, 62, true, -(int64_t{1} << 62)},
      {-2, 62, true, INT64_MIN},       {3, 61, true, int64_t{3} << 61}, {3, 62, false, 0},
      {-8, -1, true, -4},              {-1, -62, true, -1}, {INT64_MIN, -62, true, -2},
  };
  for (const auto& r : rows) {
    if (r.n > OPB::MaxShift()) {
      EXPECT_FALSE(r.ok);
      continue;
    }
    int64_t v = 0;
    EXPECT_EQ(OPB::ConstAsh(r.x, r.n, v), r.ok) << "ASH(" << r.x << ", " << r.n << ")";
    if (r.ok) {
      EXPECT_EQ(v, r.r) << "ASH(" << r.x << ", " << r.n << ")";
    }
  }
}

}  // namespace
}  // namespace opb_test
