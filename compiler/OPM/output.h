#pragma once
// The three C output streams of a module and the number formats the generator
// relies on. Files stay temporary until CloseFiles registers them.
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
void WriteHex(int64_t i);
void WriteInt(int64_t i);
void WriteReal(double r, char suffx);
void WriteLn();

}  // namespace OPM
