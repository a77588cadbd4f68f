#pragma once
// Internal to OPS: the state one call of OPS::Get works on.
//
// Invariant: between taking the state (OPS::Get's start) and writing it back
// (its end) only these copies are current; OPM::curpos and the scanner's
// saved character are stale, which is sound because nothing reads them then
// (OPM::err reports at OPM::errpos, set before the copies move on).
#include "OPM/source.h"

namespace OPS {

// Copies of the current character and of the source reader, so that the loops
// over characters keep them in registers rather than in memory.
struct Scanner {
  OPM::Reader in;
  char ch;  // the current character, one ahead of the last symbol

  void Next() { ch = in.Get(); }
};

// A number, begun by the digit s.ch: the scanner after it, whose ch is the
// character after the number, or 7FX when the number stopped at "..". Taken
// and returned by value so that the caller's copy never leaves its registers.
Scanner Number(Scanner s);

}  // namespace OPS
