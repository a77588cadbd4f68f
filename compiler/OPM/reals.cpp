#include "OPM/reals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace OPM::Reals {

namespace {

uint32_t BitsOf(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

uint64_t BitsOf(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Like the C library's ecvt: the first ndigits significant decimal digits of
// |x|, rounded to nearest, and the position of the decimal point. x is finite
// and not zero.
void Ecvt(double x, int ndigits, char* digits, int& decpt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", ndigits - 1, std::fabs(x));
  int k = 0;
  const char* p = buf;
  for (; *p != 'e' && *p != 0; ++p)
    if (*p >= '0' && *p <= '9') digits[k++] = *p;
  decpt = (*p == 'e') ? std::atoi(p + 1) + 1 : 0;
}

const char kHex[] = "0123456789ABCDEF";

void HexBytes(const unsigned char* bytes, int n, char* d) {
  for (int i = 0; i < n; ++i) {
    d[2 * i] = kHex[bytes[i] >> 4];
    d[2 * i + 1] = kHex[bytes[i] & 15];
  }
}

}  // namespace

float Ten(int e) {
  double r = 1.0, p = 10.0;
  while (e > 0) {
    if (e & 1) r *= p;
    p *= p;
    e /= 2;
  }
  return static_cast<float>(r);
}

double TenL(int e) {
  double r = 1.0, p = 10.0;
  for (;;) {
    if (e & 1) r *= p;
    e = static_cast<int>(FloorDiv(e, 2));
    if (e <= 0) return r;
    p *= p;
  }
}

int Expo(float x) { return static_cast<int>((BitsOf(x) >> 23) & 0xFF); }

int ExpoL(double x) { return static_cast<int>((BitsOf(x) >> 52) & 0x7FF); }

void SetExpo(int e, float& x) {
  uint32_t u = (BitsOf(x) & ~(uint32_t{0xFF} << 23)) | ((static_cast<uint32_t>(e) & 0xFF) << 23);
  std::memcpy(&x, &u, sizeof u);
}

void SetExpoL(int e, double& x) {
  uint64_t u = (BitsOf(x) & ~(uint64_t{0x7FF} << 52)) | ((static_cast<uint64_t>(e) & 0x7FF) << 52);
  std::memcpy(&x, &u, sizeof u);
}

void Convert(float x, int n, char* d) {
  // Callers pass values with at most n integer digits; the clamp only keeps a
  // stray argument from overflowing the conversion.
  double f = std::floor(static_cast<double>(x));
  int64_t i = (f >= 9.2e18) ? INT64_MAX : (f <= -9.2e18) ? INT64_MIN : static_cast<int64_t>(f);
  for (int k = 0; k < n; ++k) {
    int64_t r = i % 10;
    if (r < 0) r += 10;
    d[k] = static_cast<char>('0' + r);
    i = FloorDiv(i, 10);
  }
}

bool ConvertL(double x, int n, char* d) {
  char digits[64];
  int decpt = 0;
  int nd = n + 2;
  if (nd > 40) nd = 40;
  if (x == 0 || !std::isfinite(x)) {
    for (int k = 0; k < n; ++k) d[k] = '0';
    return true;
  }
  Ecvt(x, nd, digits, decpt);
  if (decpt > n) {  // rounded up to 10^n
    for (int k = 0; k < n - 1; ++k) d[k] = '0';
    if (n > 0) d[n - 1] = '1';
    return false;
  }
  int k = n - 1;
  for (int j = 0; j < decpt && k >= 0; ++j, --k) d[k] = j < nd ? digits[j] : '0';
  for (; k >= 0; --k) d[k] = '0';
  return true;
}

void ConvertH(float x, char d[8]) {
  unsigned char b[4];
  std::memcpy(b, &x, 4);
  HexBytes(b, 4, d);
}

void ConvertHL(double x, char d[16]) {
  unsigned char b[8];
  std::memcpy(b, &x, 8);
  HexBytes(b, 8, d);
}

namespace {

void Blanks(std::string& out, int& n, int limit) {
  do {
    out += ' ';
    --n;
  } while (n > limit);
}

}  // namespace

void WriteLongReal(std::string& out, double x, int n) {
  int e = ExpoL(x);
  if (e == 0) {
    out += "  0";
    Blanks(out, n, 3);
    return;
  }
  if (e == 2047) {
    out += " NaN";
    for (; n > 4; --n) out += ' ';
    return;
  }
  n = (n <= 10) ? 3 : n - 7;
  Blanks(out, n, 16);  // n is now the number of significant digits, 2..16
  if (x < 0) {
    out += '-';
    x = -x;
  } else {
    out += ' ';
  }
  e = static_cast<int>(FloorDiv(int64_t{e - 1023} * 77, 256));
  x = (e >= 0) ? x / TenL(e) : TenL(-e) * x;
  if (x >= 10) {
    x = 0.1 * x;
    ++e;
  } else if (x < 1) {
    // The estimate above runs high for some tiny numbers; without this the
    // leading digit would be 0 and the value printed ten times too large.
    x = 10 * x;
    --e;
  }
  double x0 = TenL(n - 1);
  x = x0 * x + 0.5;
  if (x >= 10 * x0) {
    x = 0.1 * x;
    ++e;
  }
  char d[40];
  if (!ConvertL(x, n, d)) ++e;  // the digits rounded up to 10^n
  out += d[n - 1];
  out += '.';
  for (int k = n - 2; k >= 0; --k) out += d[k];
  out += 'D';
  if (e < 0) {
    out += '-';
    e = -e;
  } else {
    out += '+';
  }
  out += static_cast<char>('0' + e / 100);
  out += static_cast<char>('0' + (e % 100) / 10);
  out += static_cast<char>('0' + e % 10);
}

}  // namespace OPM::Reals
