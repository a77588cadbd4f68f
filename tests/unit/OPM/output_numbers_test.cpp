// The number formats of the output streams, read back from a body file.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/options.h"
#include "OPM/output.h"
#include "OPM/target.h"
#include "../common/log_of.h"
#include "files_tmpdir.h"

namespace {

class Numbers : public InModuleDir {
 protected:
  // Sets the 64-bit limits anew for each test, since IntegersOnA32BitTarget narrows these globals.
  void SetUp() override {
    InModuleDir::SetUp();
    OPM::MinLInt = INT64_MIN;
    OPM::MaxLInt = INT64_MAX;
  }
  // The lines the writes put into the body, one write a line.
  std::vector<std::string> Lines(const std::vector<std::function<void()>>& writes) {
    OPM::OpenFiles("N");
    OPM::currFile = OPM::BodyFile;
    for (const auto& w : writes) {
      w();
      OPM::WriteLn();
    }
    // The body gets its final name only when the files are closed, so N.c can be read only after
    // this.
    LogOf([] { OPM::CloseFiles(); });
    std::istringstream in(Contents("N.c"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

struct IntCase {
  int64_t i;
  const char* text;
};

// C has no negative literals, and 9223372036854775808 does not fit a signed 64-bit type, so the
// smallest value is written as a subtraction. The form depends on MinLInt, which is why INT32_MIN
// is plain here.
TEST_F(Numbers, Integers) {
  const IntCase cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {1234567890123, "1234567890123"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "(-9223372036854775807-1)"},
      {INT32_MIN, "-2147483648"},
  };
  std::vector<std::function<void()>> writes;
  for (const auto& c : cases) writes.push_back([i = c.i] { OPM::WriteInt(i); });
  auto lines = Lines(writes);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], cases[k].text);
}

// With the limits narrowed, INT32_MIN takes the subtraction form and INT64_MIN does not. 3e9 is
// integral but above 2147483647, so it is written with an exponent.
TEST_F(Numbers, IntegersOnA32BitTarget) {
  OPM::MinLInt = INT32_MIN;
  OPM::MaxLInt = INT32_MAX;
  auto lines = Lines({[] { OPM::WriteInt(INT32_MIN); }, [] { OPM::WriteInt(INT64_MIN); },
                      [] { OPM::WriteReal(3e9, 'l'); }});
  EXPECT_EQ(lines, (std::vector<std::string>{"(-2147483647-1)", "-9223372036854775808",
                                             "  3.00000000000000e+009"}));
}

// At least two digits, in lower case: 10 gets a leading zero, and 171 is 10 * 16 + 11, hence ab.
TEST_F(Numbers, Hex) {
  auto lines = Lines({[] { OPM::WriteHex(0); }, [] { OPM::WriteHex(10); },
                      [] { OPM::WriteHex(171); }, [] { OPM::WriteHex(255); }});
  EXPECT_EQ(lines, (std::vector<std::string>{"00", "0a", "ab", "ff"}));
}

// Integral values inside the LONGINT range become a cast of an integer, others get an exponent of
// three digits, with 7 decimals for f and 14 for l. Doubles just below 2^63 are 1024 apart, so
// 9223372036854774784 is the last to take the cast; -2^63 already takes the exponent form.
TEST_F(Numbers, Reals) {
  struct Case {
    double r;
    char suffx;
    const char* text;
  };
  const Case cases[] = {
      {0.5, 'f', "  5.0000000e-001"},
      {0.1, 'l', "  1.00000000000000e-001"},
      {static_cast<float>(0.1), 'f', "  1.0000000e-001"},
      {3.0, 'f', "(REAL)3"},
      {2.0, 'l', "(LONGREAL)2"},
      {-4.0, 'f', "(REAL)-4"},
      {0.0, 'f', "(REAL)0"},
      {-2.5, 'l', " -2.50000000000000e+000"},
      {1e19, 'l', "  1.00000000000000e+019"},          // integral but beyond LONGINT
      {-9223372036854775808.0, 'l', " -9.22337203685478e+018"},
      {9223372036854774784.0, 'l', "(LONGREAL)9223372036854774784"},  // largest below 2^63
      {1.5e-300, 'l', "  1.50000000000000e-300"},
  };
  std::vector<std::function<void()>> writes;
  for (const auto& c : cases) writes.push_back([c] { OPM::WriteReal(c.r, c.suffx); });
  auto lines = Lines(writes);
  // Must hold before the loop, which indexes cases by line number.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], cases[k].text) << cases[k].r;
}

// The literal goes on after its zero byte, but only ab may appear. The empty string still yields a
// line, because Lines ends each write with WriteLn.
TEST_F(Numbers, StringsStopAtTheirEnd) {
  auto lines = Lines({[] { OPM::WriteString("ab\0cd"); }, [] { OPM::WriteStringVar(""); },
                      [] { OPM::Write('x'); }});
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "", "x"}));
}

}  // namespace
