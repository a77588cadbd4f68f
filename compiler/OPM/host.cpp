/*
 * Keeps the process arguments for later lookup, reads the environment, builds the search path and
 * raises the fatal signal. Arg and ArgCount find nothing until InitArgs has stored the vector,
 * which is kept by pointer and not copied.
 */
#include "OPM/host.h"

#include <cstdlib>
#include <cstring>

#include "version/version.h"

namespace OPM {

namespace {
int argCount = 0;
char** argVector = nullptr;
}  // namespace

volatile sig_atomic_t haltCode = 0;

void InitArgs(int argc, char** argv) {
  argCount = argc;
  argVector = argv;
}

int ArgCount() { return argCount; }

const char* Arg(int n) {
  if (n < 0 || n >= argCount || argVector == nullptr) return nullptr;
  return argVector[n];
}

bool GetEnv(const char* var, std::string& val) {
  const char* v = std::getenv(var);
  if (v == nullptr) return false;
  val = v;
  return true;
}

std::string SearchPathFrom(const char* oberon, const char* modules) {
  return std::string(oberon ? oberon : ".") + ":.:" + version::prefix() + "/lib/pelk/sym:" +
         (modules ? modules : "");
}

const std::string& SearchPath() {
  static const std::string path = SearchPathFrom(std::getenv("OBERON"), std::getenv("MODULES"));
  return path;
}

void Append(const char* s, char* dst, size_t dstLen) {
  if (dstLen == 0) return;
  // The bounded scan leaves room for the terminator: with dstLen 4 and dst "ab", one more
  // character fits.
  size_t n = strnlen(dst, dstLen - 1);
  while (*s && n < dstLen - 1) dst[n++] = *s++;
  dst[n] = '\0';
}

void Halt(int code) {
  // Stored before the raise, because a handler runs inside it.
  haltCode = code;
  std::raise(SIGILL);
  std::_Exit(2);  // only reached when SIGILL is blocked or ignored
}

}  // namespace OPM
