#pragma once
// extTools: the host C compiler command lines for a translated module.
//
// The option string is built once by Init (CFLAGS is read there and only
// there); the commands are echoed on the log, the log is flushed, and then
// they run through the host shell, so their output follows the echo.
#include <string>

namespace extTools {

void Init();  // reads CFLAGS and builds the option string

// The command texts, exactly as they are echoed and run.
std::string CompileCommand(const char* m);
std::string LinkCommand(const char* m, bool statically);

// Compile m.c to an object file / compile and link m.c into the executable m.
// True when the command ran and exited with status 0. A command stopped by
// SIGINT or SIGQUIT passes that signal on to pelk, which then ends as if it had
// received it.
bool Assemble(const char* m);
bool LinkMain(const char* m, bool statically);

// The signal (SIGINT or SIGQUIT) that stopped the command whose system() result
// is status, or 0.
int InterruptionOf(int status);

}  // namespace extTools
