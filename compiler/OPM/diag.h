#pragma once
// Positions and numbered diagnostics. A position is offset+1, or line*256+column
// in line-number mode. Errors clear noerr; warnings (negative n) change nothing.
#include <cstdint>

namespace OPM {

extern int64_t curpos;     // position of the character last delivered by Get
extern int64_t errpos;     // where err reports; the scanner sets it per symbol
extern bool noerr;         // no error yet in the current module
extern int level;          // procedure nesting level
extern char objname[64];   // object named by interface messages 249..253

void Mark(int n, int64_t pos);
void err(int n);

}  // namespace OPM
