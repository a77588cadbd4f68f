#include "OPM/log.h"

#include <unistd.h>

#include <cerrno>

namespace OPM {

namespace {

constexpr int kLineLen = 128;
char line[kLineLen];
volatile int pos = 0;  // read by the signal handler's flush

void WriteAll(const char* p, int n) {
  while (n > 0) {
    ssize_t k = write(1, p, static_cast<size_t>(n));
    if (k < 0) {
      if (errno == EINTR) continue;
      return;  // standard output is gone; nothing sensible is left to do
    }
    p += k;
    n -= static_cast<int>(k);
  }
}

}  // namespace

void LogFlush() {
  int n = pos;
  if (n < 0 || n > kLineLen) n = kLineLen;
  pos = 0;
  WriteAll(line, n);
}

void LogW(char ch) {
  if (pos >= kLineLen) LogFlush();
  line[pos] = ch;
  pos = pos + 1;
  if (ch == '\n') LogFlush();
}

void LogWStr(const char* s) {
  while (*s) LogW(*s++);
}

void LogWNum(int64_t i, int len) {
  char digits[24];
  int n = 0;
  // Digits of |i| from the unsigned value, so the smallest value has them too.
  uint64_t u = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (i < 0) digits[n++] = '-';
  for (int k = n; k < len; ++k) LogW(' ');
  while (n > 0) LogW(digits[--n]);
}

void LogWLn() { LogW('\n'); }

}  // namespace OPM
