#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OPM/OPM.h"

namespace {

uint64_t Bit(int b) { return uint64_t{1} << b; }

// Hands argv to the host layer for the rest of the test.
struct CommandLine {
  std::vector<char*> argv;
  explicit CommandLine(std::vector<const char*> args) {
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    OPM::InitArgs(static_cast<int>(argv.size() - 1), argv.data());
  }
};

}  // namespace

TEST(Options, LettersToggleTheirBits) {
  struct Case { const char* group; uint64_t from, to; } cases[] = {
      {"-x", OPM::defaultGlbopt, OPM::defaultGlbopt & ~Bit(OPM::optIndexCheck)},
      {"-xx", OPM::defaultGlbopt, OPM::defaultGlbopt},  // given twice: cancelled
      {"-", OPM::defaultGlbopt, OPM::defaultGlbopt},
      {"-xvrtspkaiemlPSCM", 0, 0xFFFF},
      {"-mM", 0, Bit(OPM::optMainProg) | Bit(OPM::optMainLinkStatic)},
      {"-sS", 0, Bit(OPM::optNewSymFile) | Bit(OPM::optNoCompile)},
      {"-pP", 0, Bit(OPM::optPtrInit) | Bit(OPM::optUseParFile)},
  };
  for (const Case& c : cases) {
    uint64_t set = c.from;
    OPM::ScanOptions(c.group, set);
    EXPECT_EQ(set, c.to) << c.group;
  }
  EXPECT_EQ(OPM::defaultGlbopt, 233u);
}

TEST(Options, UnknownLetterIsLoggedAndSkipped) {
  uint64_t set = 0;
  testing::internal::CaptureStdout();
  OPM::ScanOptions("-qx", set);
  OPM::LogFlush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  warning: option -q ignored\n");
  EXPECT_EQ(set, Bit(OPM::optIndexCheck));
}

// Global groups set glbopt and the derived flags; each file starts again from
// glbopt and its own groups change only opt.
TEST(Options, GlobalAndPerFileGroups) {
  CommandLine cl({"pelk", "-M", "-xC", "A.Mod", "-x", "-l", "B.Mod", "-S"});
  testing::internal::CaptureStdout();
  OPM::OpenPar();
  OPM::LogFlush();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(OPM::stop);
  EXPECT_EQ(OPM::S, 3);
  EXPECT_TRUE(OPM::mainLinkStat);
  EXPECT_FALSE(OPM::mainProg);  // M alone: tested before M adds m
  EXPECT_TRUE(OPM::has(OPM::glbopt, OPM::optMainProg));
  EXPECT_TRUE(OPM::dontLink);
  EXPECT_FALSE(OPM::dontAsm);
  EXPECT_FALSE(OPM::has(OPM::glbopt, OPM::optIndexCheck));

  OPM::S = 4;  // the source unit has read A.Mod
  OPM::InitOptions();
  EXPECT_EQ(OPM::S, 6);
  EXPECT_TRUE(OPM::has(OPM::opt, OPM::optIndexCheck));  // x toggled back on
  EXPECT_TRUE(OPM::useLineNo);
  EXPECT_EQ(OPM::curpos, 256);

  OPM::S = 7;
  OPM::InitOptions();
  EXPECT_EQ(OPM::S, 8);
  EXPECT_FALSE(OPM::has(OPM::opt, OPM::optIndexCheck));
  EXPECT_FALSE(OPM::useLineNo);
  EXPECT_FALSE(OPM::dontAsm);  // a per-file S changes nothing the driver reads
}

TEST(Options, EmptyCommandLinePrintsOnlyTheBanner) {
  CommandLine cl({"pelk"});
  testing::internal::CaptureStdout();
  OPM::OpenPar();
  OPM::LogFlush();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(OPM::stop);
  EXPECT_EQ(out.rfind("\npelk - Quenda Oberon-2 compiler 1.0 for GNU x86_64\n\n", 0), 0u);
  EXPECT_EQ(out.find("pelk.par"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 29), " C      - don't call linker\n\n");
}
