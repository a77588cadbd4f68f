#pragma once
// Positions and numbered diagnostics. A position is offset+1, or line*256+column
// in line-number mode. Errors clear noerr; warnings (negative n) change nothing.
//
// Invariants:
//  - an error at pos is printed only outside [lasterrpos, lasterrpos+9], where
//    lasterrpos is the last printed error of the current source (the first one
//    is always printed); a suppressed error still clears noerr;
//  - a warning is always printed and never moves the suppression window;
//  - an error line is left open: the next log output follows on it.
#include <cstdint>

namespace OPM {

extern int64_t curpos;     // position of the character last delivered by Get
extern int64_t errpos;     // where err reports; the scanner sets it per symbol
extern bool noerr;         // no error yet in the current module
extern int level;          // procedure nesting level
extern char objname[64];   // object named by interface messages 249..253

void Mark(int n, int64_t pos);
void err(int n);

// Restarts the position counters for a new source: curpos and errpos := start,
// the suppression window just before it (start - 10). Init calls it with 0;
// InitOptions with 256 (line 1, column 0) in line-number mode.
void StartPositions(int64_t start);

}  // namespace OPM
