#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "OPM/OPM.h"

namespace {

const char probe64[] =
    "CHAR 1 1\rBOOLEAN 1 1\rSHORTINT 1 1\rINTEGER 4 4\rLONGINT 8 8\rSET 8 8\r"
    "REAL 4 4\rLONGREAL 8 8\rPTR 8 8\rPROC 8 8\rRECORD 1 1\rENDIAN 1 0\r";

bool Read(const std::string& text) {
  testing::internal::CaptureStdout();  // warnings go to the log
  bool ok = OPM::ReadParameters(text.data(), static_cast<int64_t>(text.size()));
  OPM::LogFlush();
  testing::internal::GetCapturedStdout();
  return ok;
}

void Clear() {
  OPM::CharSize = OPM::BoolSize = OPM::SIntSize = OPM::IntSize = OPM::LIntSize = 0;
  OPM::SetSize = OPM::RealSize = OPM::LRealSize = OPM::PointerSize = OPM::ProcSize = 0;
  OPM::BoolAlign = OPM::IntAlign = OPM::RecSize = OPM::RecAlign = 0;
}

}  // namespace

TEST(TargetPar, ProbeOutputOfA64BitTarget) {
  Clear();
  ASSERT_TRUE(Read(probe64));
  OPM::ComputeLimits();
  EXPECT_EQ(OPM::IntSize, 4);
  EXPECT_EQ(OPM::LIntAlign, 8);
  EXPECT_EQ(OPM::ByteOrder, 1);
  EXPECT_EQ(OPM::MaxSet, 63);
  EXPECT_EQ(OPM::MinLInt, INT64_MIN);
  EXPECT_EQ(OPM::MaxLInt, INT64_MAX);
  EXPECT_EQ(OPM::MaxIndex, INT64_MAX);
  EXPECT_EQ(OPM::MinInt, INT32_MIN);
  EXPECT_EQ(OPM::MaxReal, 3.40282346E38);
  EXPECT_EQ(OPM::MinLReal, -1.79769296342094E308);
}

// Numbers as the text scanner reads them: blanks, tabs and line ends separate;
// H marks hexadecimal; a minus sign belongs to the number.
TEST(TargetPar, OneLineHexAndSmallTarget) {
  Clear();
  ASSERT_TRUE(Read("CHAR 1 1 BOOLEAN\t1 1 SHORTINT 1 1 INTEGER 2 2H LONGINT 4 4 SET 4 4 REAL 4 4 "
                   "LONGREAL 8 4 PTR 4 4 PROC 4 4 RECORD 0 8 ENDIAN -1 0FFFFFFFFH"));
  OPM::ComputeLimits();
  EXPECT_EQ(OPM::MaxSet, 31);
  EXPECT_EQ(OPM::MinSInt, -128);
  EXPECT_EQ(OPM::MaxSInt, 127);
  EXPECT_EQ(OPM::MinInt, -32768);
  EXPECT_EQ(OPM::MaxInt, 32767);
  EXPECT_EQ(OPM::MaxLInt, INT32_MAX);
  EXPECT_EQ(OPM::RecSize, 0);  // natural record alignment
  EXPECT_EQ(OPM::ByteOrder, -1);
  EXPECT_EQ(OPM::BitOrder, -1);
}

TEST(TargetPar, FailingEntriesKeepWhatWasReadBefore) {
  struct Case { std::string text; int boolSize, intSize; } cases[] = {
      // BOOLEAN left out: only it stays unset.
      {"CHAR 1 1 SHORTINT 1 1 INTEGER 4 4 LONGINT 8 8 SET 8 8 REAL 4 4 LONGREAL 8 8 PTR 8 8 "
       "PROC 8 8 RECORD 1 1 ENDIAN 1 0", 0, 4},
      // misspelt: nothing after CHAR is read
      {"CHAR 1 1 BOOLEEN 1 1 SHORTINT 1 1 INTEGER 4 4", 0, 0},
      // a size the layout cannot use fails its entry but reading goes on
      {"CHAR 1 1 BOOLEAN 3 1 SHORTINT 1 1 INTEGER 4 4 LONGINT 8 8 SET 8 8 REAL 4 4 LONGREAL 8 8 "
       "PTR 8 8 PROC 8 8 RECORD 1 1 ENDIAN 1 0", 3, 4},
      // digits with hexadecimal letters but no H are not an integer
      {"CHAR 1 1 BOOLEAN 1A 1", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_FALSE(Read(c.text)) << c.text;
    EXPECT_EQ(OPM::BoolSize, c.boolSize) << c.text;
    EXPECT_EQ(OPM::IntSize, c.intSize) << c.text;
  }
}

// The limits never shift by a negative or oversized amount, whatever the sizes.
TEST(TargetPar, LimitsOfUnusableSizesAreZero) {
  Clear();
  OPM::ComputeLimits();
  EXPECT_EQ(OPM::MinLInt, 0);
  EXPECT_EQ(OPM::MaxLInt, 0);
}

// The built-in targets, each with its message, sizes, alignments and limits.
TEST(Target, BuiltInTargets) {
  struct Case {
    int which;
    const char* message;
    std::vector<int> sizes;  // INTEGER, LONGINT, SET, REAL, LONGREAL, PROC, PTR: size and align
    int64_t maxInt, maxLInt;
    int maxSet;
  } cases[] = {
      {1, " GNU x86_64 target\n", {4, 4, 8, 8, 8, 8, 4, 4, 8, 8, 8, 8, 8, 8}, INT32_MAX, INT64_MAX, 63},
      {2, " GNU armv7 target\n", {2, 2, 4, 4, 4, 4, 4, 4, 8, 8, 4, 4, 4, 4}, 32767, INT32_MAX, 31},
      {0, " generic target, like GNU x86 system\n", {2, 2, 4, 4, 4, 4, 4, 4, 8, 4, 4, 4, 4, 4}, 32767,
       INT32_MAX, 31},
      {7, " generic target, like GNU x86 system\n", {2, 2, 4, 4, 4, 4, 4, 4, 8, 4, 4, 4, 4, 4}, 32767,
       INT32_MAX, 31},
  };
  for (const Case& c : cases) {
    Clear();
    testing::internal::CaptureStdout();
    OPM::UseBuiltInTarget(c.which);
    OPM::LogFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.which;
    OPM::ComputeLimits();
    std::vector<int> sizes = {OPM::IntSize,   OPM::IntAlign,   OPM::LIntSize,    OPM::LIntAlign, OPM::SetSize,
                              OPM::SetAlign,  OPM::RealSize,   OPM::RealAlign,   OPM::LRealSize, OPM::LRealAlign,
                              OPM::ProcSize,  OPM::ProcAlign,  OPM::PointerSize, OPM::PointerAlign};
    EXPECT_EQ(sizes, c.sizes) << c.which;
    std::vector<int> ones = {OPM::ByteSize,  OPM::CharSize,  OPM::BoolSize, OPM::SIntSize, OPM::CharAlign,
                             OPM::BoolAlign, OPM::SIntAlign, OPM::RecSize,  OPM::RecAlign};
    EXPECT_EQ(ones, std::vector<int>(9, 1)) << c.which;
    EXPECT_EQ(OPM::MaxInt, c.maxInt) << c.which;
    EXPECT_EQ(OPM::MinLInt, -c.maxLInt - 1) << c.which;
    EXPECT_EQ(OPM::MaxLInt, c.maxLInt) << c.which;
    EXPECT_EQ(OPM::MaxSet, c.maxSet) << c.which;
  }
  testing::internal::CaptureStdout();
  OPM::UseBuiltInTarget(1);  // later tests expect the default target
  OPM::LogFlush();
  testing::internal::GetCapturedStdout();
  OPM::ComputeLimits();
}
