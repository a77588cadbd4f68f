#pragma once
// The log: standard output through a console line buffer, flushed at every line
// end, before a command is run and before the process exits.
#include <cstdint>

namespace OPM {

void LogW(char ch);
void LogWStr(const char* s);
void LogWNum(int64_t i, int len);  // decimal, right-aligned in len characters
void LogWLn();
void LogFlush();                   // empty the line buffer to standard output

}  // namespace OPM
