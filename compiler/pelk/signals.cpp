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

// Signals that end the run. Interruptions: SIGINT, and the other ways a run is
// stopped from outside (kill, a closed terminal, a reader of the log that went
// away), which would otherwise leave temporary files behind. Faults of the
// compiler itself: SIGILL is what Halt raises; the others are bugs caught on
// the way out.
const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
const int trapped[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT,
                       SIGILL, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

bool IsInterruption(int sig) {
  for (int s : interruptions)
    if (s == sig) return true;
  return false;
}

void WriteInternalError() {
  ssize_t ignored = write(1, internalError, sizeof internalError - 1);
  (void)ignored;
}

void Trap(int sig) {
  OPM::RemoveTemporaries();
  OPM::LogFlush();
  if (sig == SIGQUIT) _exit(0);
  if (!IsInterruption(sig)) WriteInternalError();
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
