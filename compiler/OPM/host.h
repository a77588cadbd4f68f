#pragma once
// Arguments and environment of the process, the library search path, the
// truncating string append, and the halt of an internal fault.
//
// Arguments are kept as the process received them: never cut to a buffer size.
// InitArgs runs once at start-up, before any other unit reads an argument.
#include <csignal>
#include <cstddef>
#include <string>

namespace OPM {

void InitArgs(int argc, char** argv);

// Added by the source-input unit (engineer b), which reads the file name at S:
int ArgCount();            // number of arguments, the program name included
const char* Arg(int n);    // argument n (0 is the program name); nullptr when n >= ArgCount()

// The value of environment variable var into val; false and val untouched when unset.
bool GetEnv(const char* var, std::string& val);

// Search path for files looked up by plain name: $OBERON (default "."), then
// ":.:", the prefix's "/lib/pelk/sym:", then $MODULES. Composed once on first use.
const std::string& SearchPath();
// The same composition from given values; nullptr stands for an unset variable.
std::string SearchPathFrom(const char* oberon, const char* modules);

// Appends s to the 0X-terminated dst of dstLen characters, stopping when dst
// holds dstLen-1 characters; dst stays terminated.
void Append(const char* s, char* dst, size_t dstLen);

// Internal faults: Halt records code and raises SIGILL, whose handler removes the
// temporaries, logs the internal error and ends the process with status 2.
extern volatile sig_atomic_t haltCode;
[[noreturn]] void Halt(int code);

}  // namespace OPM
