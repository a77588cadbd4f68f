#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "OPM/log.h"

TEST(Log, NumbersRightAligned) {
  struct Case { int64_t i; int len; const char* text; } cases[] = {
      {0, 0, "0"},           {-42, 6, "   -42"},       {123, 2, "123"},
      {INT32_MIN, 1, "-2147483648"},
      {INT64_MIN, 0, "-9223372036854775808"},
      {INT64_MAX, 20, " 9223372036854775807"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    OPM::LogWNum(c.i, c.len);
    OPM::LogFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

// The line buffer holds 128 characters: 200 characters without a line end are
// written as one piece of 128 and 72 stay buffered until the next flush.
TEST(Log, LineBufferOf128) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(1);
  dup2(fds[1], 1);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  for (int i = 0; i < 200; ++i) OPM::LogW('a');
  char buf[512];
  ssize_t before = read(fds[0], buf, sizeof buf);
  OPM::LogWStr("b");
  OPM::LogWLn();
  ssize_t after = read(fds[0], buf, sizeof buf);
  dup2(saved, 1);
  close(saved);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(before, 128);
  EXPECT_EQ(after, 74);
  EXPECT_EQ(std::string(buf + 72, 2), "b\n");
}
