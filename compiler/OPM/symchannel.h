#pragma once
// Byte channel of the symbol files: the old file read, the new one written.
#include <cstdint>

namespace OPM {

void OldSym(const char* modName, bool& done);
void CloseOldSym();
bool eofSF();
void SymRCh(char& ch);
int64_t SymRInt();
void SymRSet(uint64_t& s);
void SymRReal(float& r);
void SymRLReal(double& lr);
void NewSym(const char* modName);
void SymWCh(char ch);
void SymWInt(int64_t i);
void SymWSet(uint64_t s);
void SymWReal(float r);
void SymWLReal(double lr);
void RegisterNewSym();
void DeleteNewSym();

}  // namespace OPM
