// Number literals: integers (decimal, hexadecimal H, character X) and reals.
#include <cstdint>

#include "OPM/diag.h"
#include "OPM/target.h"
#include "OPS/OPS.h"
#include "OPS/scanner.h"

namespace OPS {
namespace {

constexpr int MaxDig = 24;            // significant digits kept
constexpr int64_t MaxExp = 32767;     // exponent magnitude while reading
constexpr int MinRealExp = -36, MaxRealExp = 38;
constexpr int MinLRealExp = -306, MaxLRealExp = 308;

bool IsDecDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexLetter(char c) { return c >= 'A' && c <= 'F'; }

int DigitValue(char c) { return IsDecDigit(c) ? c - '0' : c - 'A' + 10; }

// Value of a decimal digit; a hex letter is error 2 and counts as 0.
int DecimalValue(char c) {
  if (IsDecDigit(c)) return c - '0';
  OPM::err(2);
  return 0;
}

// 10^k for k >= 0 by binary powering, in LONGREAL.
double Ten(int64_t k) {
  double x = 1.0, p = 10.0;
  while (k > 0) {
    if (k & 1) x *= p;
    k /= 2;
    if (k > 0) p *= p;
  }
  return x;
}

// The digits read: all of them (i), the significant ones (m), those stored (n),
// and i at the decimal point (d, 0 without one).
struct Digits {
  char dig[MaxDig];
  int n = 0;
  int64_t m = 0, i = 0, d = 0;
};

void ReadDigits(Scanner& s, Digits& g) {
  for (;;) {
    const char ch = s.ch;
    if (IsDecDigit(ch) || (g.d == 0 && IsHexLetter(ch))) {
      if (g.m > 0 || ch != '0') {
        if (g.n < MaxDig) g.dig[g.n++] = ch;
        ++g.m;
      }
      s.Next();
      ++g.i;
    } else if (ch == '.') {
      s.Next();
      if (s.ch == '.') {  // "..": leave 7FX so that the next symbol is symUpto
        s.ch = 0x7F;
        return;
      }
      if (g.d == 0)
        g.d = g.i;
      else
        OPM::err(2);
    } else {
      return;
    }
  }
}

// Hexadecimal value of the stored digits. A number of exactly 8 (or, on a 64-bit
// LONGINT, 16) digits whose first digit is above 7 is the two's complement value
// of that width: 0FFFFFFFFH is -1.
int64_t HexValue(const Digits& g) {
  uint64_t u = 0;
  for (int k = 0; k < g.n; ++k) u = u * 16 + static_cast<uint64_t>(DigitValue(g.dig[k]));
  bool top = g.n > 0 && DigitValue(g.dig[0]) > 7;
  if (top && g.n == 8) return static_cast<int32_t>(static_cast<uint32_t>(u));
  return static_cast<int64_t>(u);  // 16 digits wrap to the 64-bit value
}

int64_t DecimalValueOf(const Digits& g) {
  const int64_t max = MaxDecimal();
  int64_t v = 0;
  for (int k = 0; k < g.n; ++k) {
    int dv = DecimalValue(g.dig[k]);
    if (v <= (max - dv) / 10)
      v = v * 10 + dv;
    else
      OPM::err(203);
  }
  return v;
}

void Integer(Scanner& s, const Digits& g) {
  // More than MaxDig significant digits: the number keeps its suffix and kind,
  // with the value 0, so that no stale value of an earlier literal survives.
  bool tooLong = g.n != g.m;
  if (tooLong) OPM::err(203);
  intval = 0;
  numtyp = numInteger;
  if (s.ch == 'X') {
    s.Next();
    numtyp = numChar;
    if (tooLong) return;
    if (g.n <= 2)
      intval = HexValue(g);
    else
      OPM::err(203);
  } else if (s.ch == 'H') {
    s.Next();
    if (tooLong) return;
    if (g.n <= MaxHexDigits())
      intval = HexValue(g);
    else
      OPM::err(203);
  } else if (!tooLong) {
    intval = DecimalValueOf(g);
  }
}

// Reads an exponent after E or D; returns it with its sign.
int64_t Exponent(Scanner& s) {
  bool neg = false;
  if (s.ch == '-') {
    neg = true;
    s.Next();
  } else if (s.ch == '+') {
    s.Next();
  }
  if (!IsDecDigit(s.ch)) {
    OPM::err(2);
    return 0;
  }
  int64_t e = 0;
  while (IsDecDigit(s.ch)) {
    int v = s.ch - '0';
    if (e <= (MaxExp - v) / 10)
      e = e * 10 + v;
    else
      OPM::err(203);
    s.Next();
  }
  return neg ? -e : e;
}

void Real(Scanner& s, const Digits& g) {
  double f = 0.0;
  for (int k = g.n - 1; k >= 0; --k) f = (DecimalValue(g.dig[k]) + f) / 10.0;
  char letter = 'E';
  int64_t e = 0;
  if (s.ch == 'E' || s.ch == 'D') {
    letter = s.ch;
    s.Next();
    e = Exponent(s);
  }
  e += g.d - g.i + g.m;  // f = 0.d1d2... is scaled by 10^e
  double v = e < 0 ? f / Ten(-e) : f * Ten(e);
  if (letter == 'E') {
    numtyp = numReal;
    if (e >= MinRealExp && e <= MaxRealExp) {
      realval = static_cast<float>(v);
    } else {
      realval = 0.0f;
      OPM::err(203);
    }
  } else {
    numtyp = numLongReal;
    if (e >= MinLRealExp && e <= MaxLRealExp) {
      lrlval = v;
    } else {
      lrlval = 0.0;
      OPM::err(203);
    }
  }
}

}  // namespace

int MaxHexDigits() { return OPM::LIntSize >= 8 ? 16 : 8; }
int64_t MaxDecimal() { return OPM::LIntSize >= 8 ? INT64_MAX : INT32_MAX; }

// number = integer | real.
// integer = digit {digit} | digit {hexDigit} ("H" | "X").
// real = digit {digit} "." {digit} [("E" | "D") ["+" | "-"] digit {digit}].
Scanner Number(Scanner s) {
  Digits g;
  ReadDigits(s, g);
  if (g.d == 0)
    Integer(s, g);
  else
    Real(s, g);
  return s;
}

}  // namespace OPS
