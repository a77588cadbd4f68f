#pragma once
// The log: standard output through a console line buffer of 128 characters.
// The buffer is emptied when it is full, at every line end, before a command
// is run and before the process exits, so the log and the output of started
// commands appear in the order they were produced. LogFlush only calls write(),
// so the signal handler may use it.
#include <cstdint>

namespace OPM {

void LogW(char ch);
void LogWStr(const char* s);
void LogWNum(int64_t i, int len);  // decimal, right-aligned in len characters
void LogWLn();
void LogFlush();                   // empty the line buffer to standard output

}  // namespace OPM
