/*
 * Takes the installation root from the path of the running executable: prefix() reads the
 * /proc/self/exe link once, and PrefixFor strips the file name and the bin directory.
 */
#include "version/version.h"

#include <unistd.h>

#include <climits>

#ifndef PELK_CONFIGURED_PREFIX
#define PELK_CONFIGURED_PREFIX "/opt/pelk-1.0"
#endif

namespace version {

const char version[23] = "1.0";
const char date[23] = " [2013/09/23]";
const char versionLong[23] = "1.0  [2013/09/23]";
const char prefix0[23] = "/opt";
const int defaultTarget = 1;

const char* ConfiguredPrefix() { return PELK_CONFIGURED_PREFIX; }

static std::string DirName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // Keeps the slash that substr(0, 0) would drop, so "/bin" gives "/".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PrefixFor(const std::string& exePath) {
  // "/opt/pelk-1.0/bin/pelk" is cut to "/opt/pelk-1.0/bin", then to "/opt/pelk-1.0".
  if (exePath.empty() || exePath[0] != '/') return ConfiguredPrefix();
  std::string bin = DirName(exePath);
  if (BaseName(bin) != "bin") return ConfiguredPrefix();
  std::string root = DirName(bin);
  return root.empty() ? std::string("/") : root;
}

static std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating null, so n sets the length; a failure gives "", which PrefixFor
  // turns into the configured prefix.
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

const std::string& prefix() {
  static const std::string p = PrefixFor(ExecutablePath());
  return p;
}

}  // namespace version
