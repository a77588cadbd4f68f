/*
 * Checks the host layer's helpers: appending within a bounded array, reading back the arguments
 * handed to InitArgs, with null for an index out of range, and turning environment settings into a
 * search path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "OPM/host.h"
#include "version/version.h"

TEST(Host, AppendTruncatesToTheArray) {
  struct Case { const char* dst; const char* s; size_t len; const char* result; } cases[] = {
      {"abc", "defg", 6, "abcde"},
      {"abc", "", 6, "abc"},
      {"", "xyz", 4, "xyz"},
      {"abcde", "f", 6, "abcde"},
  };
  for (const Case& c : cases) {
    char dst[16] = {};
    std::string(c.dst).copy(dst, sizeof dst - 1);
    // len counts the closing zero too: at 6, abc has room only for de out of defg.
    OPM::Append(c.s, dst, c.len);
    EXPECT_STREQ(dst, c.result);
  }
}

TEST(Host, ArgumentsAreNotCut) {
  std::string longArg(1000, 'x');
  char* argv[] = {const_cast<char*>("pelk"), longArg.data(), nullptr};
  OPM::InitArgs(2, argv);
  EXPECT_EQ(OPM::ArgCount(), 2);
  EXPECT_EQ(std::string(OPM::Arg(1)), longArg);
  EXPECT_EQ(OPM::Arg(2), nullptr);
  EXPECT_EQ(OPM::Arg(-1), nullptr);
}

TEST(Host, EnvironmentAndSearchPath) {
  std::string val = "kept";
  unsetenv("PELK_TEST_UNSET");
  EXPECT_FALSE(OPM::GetEnv("PELK_TEST_UNSET", val));
  EXPECT_EQ(val, "kept");
  const std::string sym = version::prefix() + "/lib/pelk/sym:";
  EXPECT_EQ(OPM::SearchPathFrom("src", "/m"), "src:.:" + sym + "/m");
  // A null first part becomes a dot; a null last part leaves the path ending in a colon.
  EXPECT_EQ(OPM::SearchPathFrom(nullptr, nullptr), ".:.:" + sym);
}
