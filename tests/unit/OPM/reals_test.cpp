// Real-number helpers and the scientific text built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "OPM/reals.h"

namespace R = OPM::Reals;

namespace {

std::string Sci(double x, int n) {
  std::string s;
  R::WriteLongReal(s, x, n);
  return s;
}

// The value a scientific text stands for.
double ValueOf(std::string s) {
  size_t d = s.find('D');
  if (d != std::string::npos) s[d] = 'e';
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace

TEST(Reals, Helpers) {
  EXPECT_EQ(R::Ten(0), 1.0f);
  EXPECT_EQ(R::Ten(-3), 1.0f);
  EXPECT_EQ(R::Ten(7), 1e7f);
  EXPECT_EQ(R::TenL(0), 1.0);
  EXPECT_EQ(R::TenL(22), 1e22);
  EXPECT_EQ(R::TenL(-1), 10.0);  // negative powers are not meant; this is what they give
  EXPECT_EQ(R::TenL(-2), 1.0);
  EXPECT_EQ(R::Expo(1.0f), 127);
  EXPECT_EQ(R::ExpoL(1.0), 1023);
  EXPECT_EQ(R::ExpoL(-0.0), 0);
  double x = -1.5;
  R::SetExpoL(1024, x);
  EXPECT_EQ(x, -3.0);
  float f = 1.5f;
  R::SetExpo(126, f);
  EXPECT_EQ(f, 0.75f);

  char d[8] = {};
  R::Convert(123.7f, 5, d);
  EXPECT_EQ(std::string(d, 5), "32100");
  R::ConvertH(1.0f, d);
  EXPECT_EQ(std::string(d, 8), "0000803F");
  char h[16];
  R::ConvertHL(1.0, h);
  EXPECT_EQ(std::string(h, 16), "000000000000F03F");
}

TEST(Reals, ConvertLRoundsAtTheDigitsBeyond) {
  char d[8];
  ASSERT_TRUE(R::ConvertL(12345.96, 5, d));
  EXPECT_EQ(std::string(d, 5), "54321");  // seven digits 1234596: the integer part stays
  ASSERT_TRUE(R::ConvertL(12345.996, 5, d));
  EXPECT_EQ(std::string(d, 5), "64321");  // seven digits 1234600: rounded up
  ASSERT_FALSE(R::ConvertL(99999.996, 5, d));  // rounds to 10^5
  EXPECT_EQ(std::string(d, 5), "00001");
}

struct SciCase {
  double x;
  int n;
  const char* text;
};

TEST(Reals, WriteLongRealTexts) {
  const SciCase cases[] = {
      {1.0, 20, "  1.00000000000D+000"},
      {0.5, 16, "  5.0000000D-001"},
      {0.1, 23, "  1.00000000000000D-001"},
      {-2.5, 23, " -2.50000000000000D+000"},
      {1e19, 23, "  1.00000000000000D+019"},
      {123456.789, 23, "  1.23456789000000D+005"},
      {1.0, 5, "  1.0D+000"},  // narrow fields still give 10 characters
      {-1e-300, 16, " -1.0000000D-300"},
      {1.7976931348623157e308, 23, "  1.79769313486232D+308"},
      {9.99999999496, 16, "  1.0000000D+001"},  // rounding carries into the exponent
      {0.0, 10, "  0       "},
      {5e-324, 6, "  0   "},  // denormal numbers print as zero
      {HUGE_VAL, 12, " NaN        "},
      {std::nan(""), 3, " NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sci(c.x, c.n), c.text) << c.x << " in " << c.n;
}

// Over the whole range of normal numbers the text has the field's width, a
// non-zero leading digit and the value to within its digits.
TEST(Reals, WriteLongRealStandsForItsValue) {
  std::mt19937_64 rng(12345);
  struct Width {
    int n;
    double tolerance;
  };
  const Width widths[] = {{23, 2e-14}, {16, 2e-7}};
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isnormal(x)) continue;
    for (const auto& w : widths) {
      std::string s = Sci(x, w.n);
      ASSERT_EQ(s.size(), static_cast<size_t>(w.n)) << s;
      ASSERT_NE(s[2], '0') << x << " gives " << s;
      double back = ValueOf(s);
      ASSERT_LE(std::fabs(back - x), w.tolerance * std::fabs(x)) << x << " gives " << s;
    }
  }
}

// Numbers just below a power of ten with a very small exponent: the exponent
// estimate runs one too high for these.
TEST(Reals, WriteLongRealTinyNumbersBelowAPowerOfTen) {
  for (int k = 300; k <= 307; ++k) {
    double x = std::nextafter(std::pow(10.0, -k), 0.0) * 0.97;
    std::string s = Sci(x, 23);
    EXPECT_NE(s[2], '0') << s;
    EXPECT_LE(std::fabs(ValueOf(s) - x), 2e-14 * x) << x << " gives " << s;
  }
  std::string s = Sci(std::ldexp(1.0, -1000), 23);  // 9.332636185032188e-302
  EXPECT_EQ(s.substr(0, 16), "  9.332636185032") << s;
  EXPECT_EQ(s.substr(18), "D-302") << s;
}
