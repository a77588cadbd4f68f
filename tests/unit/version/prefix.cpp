/*
 * Pins the version strings and checks how an install prefix is derived from an executable's path,
 * with the configured prefix as fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "version/version.h"

TEST(Version, StringsAsBuiltByAppend) {
  EXPECT_STREQ(version::version, "1.0");
  EXPECT_STREQ(version::date, " [2013/09/23]");
  // The date already starts with a space, so the joined text has two: "1.0  [2013/09/23]".
  EXPECT_EQ(std::string(version::versionLong), std::string(version::version) + " " + version::date);
  EXPECT_EQ(version::defaultTarget, 1);
}

TEST(Version, PrefixComesFromTheExecutablesBinDirectory) {
  const std::string configured = version::ConfiguredPrefix();
  // Dropping "/bin/pelk" from the third path leaves nothing, yet the root "/" is expected, not an
  // empty prefix.
  struct Case { const char* exe; std::string prefix; } cases[] = {
      {"/work/build/stage/bin/pelk", "/work/build/stage"},
      {"/opt/pelk-1.0/bin/pelk", "/opt/pelk-1.0"},
      {"/bin/pelk", "/"},
      {"/usr/local/libexec/pelk", configured},  // not in a bin directory
      {"bin/pelk", configured},                 // not absolute: location unknown
      {"", configured},
  };
  for (const Case& c : cases) EXPECT_EQ(version::PrefixFor(c.exe), c.prefix) << c.exe;
}
