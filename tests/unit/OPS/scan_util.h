#pragma once
// Token dumps for scanner tests: a source string in, one line of tokens and the
// errors the log printed out.
#include <string>

struct ScanDump {
  std::string tokens;  // "id:x int:5 .. str:ab/3 BEGIN eof"
  std::string errors;  // "203@4 2@9", from the log lines
};

// Scans src as the current source; lineNo selects line-number positions.
ScanDump Scan(const std::string& src, bool lineNo = false);

// "sym@errpos" for every symbol, for comparing positions across formats.
std::string ScanPositions();

// Sets the target's LONGINT size, which decides the integer literal limits.
void UseLongint(int bytes);
