// Constant arithmetic checked against the target's LONGINT range.
#include "OPB/arith.h"

#include "OPM/target.h"

namespace OPB {

bool InLInt(int64_t v) { return v >= OPM::MinLInt && v <= OPM::MaxLInt; }

static bool Accept(bool hostOverflow, int64_t v, int64_t& r) {
  if (hostOverflow || !InLInt(v)) return false;
  r = v;
  return true;
}

bool ConstAdd(int64_t x, int64_t y, int64_t& r) {
  int64_t v;
  bool o = __builtin_add_overflow(x, y, &v);
  return Accept(o, v, r);
}

bool ConstSub(int64_t x, int64_t y, int64_t& r) {
  int64_t v;
  bool o = __builtin_sub_overflow(x, y, &v);
  return Accept(o, v, r);
}

bool ConstMul(int64_t x, int64_t y, int64_t& r) {
  int64_t v;
  bool o = __builtin_mul_overflow(x, y, &v);
  return Accept(o, v, r);
}

bool ConstNeg(int64_t x, int64_t& r) { return ConstSub(0, x, r); }

bool ConstAbs(int64_t x, int64_t& r) {
  if (x >= 0) {
    r = x;
    return true;
  }
  return ConstNeg(x, r);
}

// Truncating division corrected towards minus infinity; the only quotient that can
// leave the range is MIN DIV -1.
bool ConstDiv(int64_t x, int64_t y, int64_t& r) {
  if (y == -1) return ConstNeg(x, r);
  int64_t q = x / y;
  if (x % y != 0 && ((x < 0) != (y < 0))) --q;
  return Accept(false, q, r);
}

int64_t ConstMod(int64_t x, int64_t y) {
  if (y == -1 || y == 1) return 0;
  int64_t m = x % y;
  if (m != 0 && ((m < 0) != (y < 0))) m += y;
  return m;
}

bool ConstAsh(int64_t x, int64_t n, int64_t& r) {
  if (n < 0) {
    r = x >> -n;  // arithmetic: -n <= MaxShift() < 63
    return true;
  }
  // x * 2^n stays in range exactly when x does before the shift by n
  if (x > (OPM::MaxLInt >> n) || x < (OPM::MinLInt >> n)) return false;
  r = static_cast<int64_t>(static_cast<uint64_t>(x) << n);
  return true;
}

// Capped at 62 so that shifts of the host's int64_t stay defined whatever the
// parameter file claims.
int64_t MaxShift() {
  int64_t m = 8 * static_cast<int64_t>(OPM::LIntSize) - 2;
  return m > 62 ? 62 : m;
}

uint64_t SetMask() {
  if (OPM::MaxSet >= 63) return ~uint64_t{0};
  if (OPM::MaxSet < 0) return 0;
  return (uint64_t{1} << (OPM::MaxSet + 1)) - 1;
}

}  // namespace OPB
