#pragma once
// Byte channel of the symbol files: the old file read, the new one written.
//
// Encodings (every multi-byte value low byte first):
//   character  one byte
//   integer    compact signed integer in full 64 bits: 7-bit groups, low group
//              first, 80H on every byte but the last, bit 6 of the last byte the
//              sign; -64..63 take one byte, any int64 at most ten
//   SET        its 64 bits taken as a signed integer, compact as above
//   REAL       4 bytes IEEE single; LONGREAL 8 bytes IEEE double
// Every symbol file begins with the tag byte 0F7X.
//
// Invariants:
//  - the old file is outside input: reading never goes past its end; a read
//    beyond the end delivers 0 bytes (0X, integer 0, 0.0) and eofSF() is true
//    from then on; a compact integer cut short by the end keeps the groups read;
//  - eofSF() is also true when no old file is open;
//  - the new file stays temporary: RegisterNewSym only marks it, CloseFiles
//    makes it permanent together with the module's other files, or none of them.
#include <cstdint>

#include "OPM/files.h"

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

// For CloseFiles: the new symbol file when RegisterNewSym marked it, else nullptr.
NewFile* NewSymToRegister();
// For CloseFiles: closes the old symbol file and drops an unregistered new one.
void DropSymFiles();

// The compact integer encoding itself, for other byte streams and tests.
// Puts the bytes of x into out and returns their number (at most ten).
int EncodeNum(int64_t x, unsigned char out[10]);
// Reads one compact integer from next(), which yields the next byte (0 past the end).
template <class NextByte>
int64_t DecodeNum(NextByte next) {
  uint64_t n = 0;
  int s = 0;
  unsigned b = next();
  while (b >= 128) {
    if (s < 64) n += static_cast<uint64_t>(b - 128) << s;
    s += 7;
    b = next();
  }
  // The last byte's low seven bits are a signed number; shifts of 64 or more
  // contribute nothing.
  int64_t last = static_cast<int64_t>(b & 63) - static_cast<int64_t>(b & 64);
  if (s < 64) n += static_cast<uint64_t>(last) << s;
  return static_cast<int64_t>(n);
}

}  // namespace OPM
