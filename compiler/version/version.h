#pragma once
// version: the version strings and the installation prefix.
//
// The strings are fixed at start-up. prefix() is the directory tree the
// compiler was installed into (bin/pelk below it): derived from the running
// executable, so a staged build/stage/bin/pelk uses build/stage and an
// installed one its own prefix; when the executable's location is unknown,
// the prefix configured at build time.
#include <string>

namespace version {

extern const char version[23];      // "1.0"
extern const char date[23];         // " [2013/09/23]"
extern const char versionLong[23];  // version, a blank, date
extern const char prefix0[23];      // "/opt"
extern const int defaultTarget;     // 1 GNU x86_64, 2 GNU armv7, other: generic

// Where the installation lives. Computed once on first use.
const std::string& prefix();

// The prefix for an executable at exePath: the parent of its "bin" directory,
// or the configured prefix when exePath is empty or not inside a bin directory.
std::string PrefixFor(const std::string& exePath);

// The configured installation prefix (prefix0 + "/pelk-" + version by default).
const char* ConfiguredPrefix();

}  // namespace version
