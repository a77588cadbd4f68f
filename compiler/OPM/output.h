#pragma once
// The three C output streams of a module and the number formats the generator
// relies on. Files stay temporary until CloseFiles registers them.
//
//   currFile       stream            file
//   HeaderFile     header part       kept in memory; appended to the .h file at close
//   BodyFile       body              module + ".c"
//   HeaderInclude  header prologue   module + ".h"; the header part follows it
//
// Invariants:
//  - writes go to the selected stream unchanged; a stream that could not be
//    created (error 153) drops them;
//  - CloseFiles registers the module's good files (and a new symbol file marked
//    by RegisterNewSym) all together: each is written out and flushed first, and
//    if any of that fails, error 153 is reported and none reaches its final name;
//  - after CloseFiles no stream is open and nothing unregistered is left on disk.
#include <cstdint>

namespace OPM {

enum : int { HeaderFile = 0, BodyFile = 1, HeaderInclude = 2 };

extern int currFile;          // stream selector, set by the generator
extern char modName[32];      // module whose files are open

void OpenFiles(const char* moduleName);
void CloseFiles();
void Write(char ch);
void WriteString(const char* s);
void WriteStringVar(const char* s);
void WriteHex(int64_t i);     // two lower-case hex digits of i (0..255)
void WriteInt(int64_t i);     // decimal; the target's smallest LONGINT as (-...-1)
void WriteReal(double r, char suffx);  // suffx 'f': REAL, else LONGREAL
void WriteLn();

}  // namespace OPM
