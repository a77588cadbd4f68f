#pragma once
// The driver: start-up, the loop over source files, one module's pipeline,
// signals and the exit status.
//
// Exit statuses: 0 every named file translated (or the banner was printed);
// 1 a module had errors, a source file was missing or empty, the parameter file
// failed, or a C compiler command failed; 2 an interruption (SIGINT, SIGTERM,
// SIGHUP, SIGPIPE) or an internal fault. SIGQUIT ends with 0. Every end removes
// the temporary files.
namespace pelk {

extern char mname[256];   // file name of the source being translated
extern bool ccFailed;     // a C compiler command of this run failed

int Main(int argc, char** argv);
int Translate();          // the translation loop; returns the exit status
void Module(bool& done);  // translates the open source; done when no error

// Signals and internal faults (signals.cpp).
void InstallTrap();
[[noreturn]] void InternalFault();  // outside a signal handler: same end as SIGILL
[[noreturn]] void Exit(int status); // flush the log, drop temporaries, exit

}  // namespace pelk
