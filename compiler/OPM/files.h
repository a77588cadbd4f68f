#pragma once
// The compiler's file layer: lookup along the search path, and new files that
// stay temporary until registered under their final names.
#include <string>

namespace OPM {

// Path under which name is found along the search path (the name itself when it
// contains a '/'), or "" when no such file exists.
std::string Locate(const char* name);

// Removes every temporary file not yet registered. Async-signal-safe: the signal
// handler and the internal-fault path call it before exiting.
void RemoveTemporaries() noexcept;

}  // namespace OPM
