// Signals and internal faults. The handler runs at any point, so it only does
// async-signal-safe work (removing temporaries, write, _exit) and never returns.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "OPM/OPM.h"
#include "pelk/pelk.h"

namespace pelk {

namespace {

const char internalError[] = " --- pelk: internal error\n";

// Signals that end the run: the two interruptions, and the faults of the compiler
// itself (SIGILL is what Halt raises; the others are bugs caught on the way out).
const int trapped[] = {SIGINT, SIGQUIT, SIGILL, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

void WriteInternalError() {
  ssize_t ignored = write(1, internalError, sizeof internalError - 1);
  (void)ignored;
}

void Trap(int sig) {
  OPM::RemoveTemporaries();
  OPM::LogFlush();
  if (sig == SIGQUIT) _exit(0);
  if (sig != SIGINT) WriteInternalError();
  _exit(2);
}

}  // namespace

void InstallTrap() {
  struct sigaction sa = {};
  sa.sa_handler = Trap;
  sigemptyset(&sa.sa_mask);
  for (int sig : trapped) sigaddset(&sa.sa_mask, sig);  // one trap at a time
  for (int sig : trapped) sigaction(sig, &sa, nullptr);
}

void InternalFault() {
  OPM::haltCode = -15;
  Trap(SIGILL);
  std::_Exit(2);
}

void Exit(int status) {
  OPM::LogFlush();
  OPM::RemoveTemporaries();
  std::exit(status);
}

}  // namespace pelk
