/*
 * Moves typed values between the compiler and two module symbol files, one open for reading and
 * one being written. Both are single static objects, so opening and closing act on shared state.
 * No types or lengths are stored, so values must be read in exactly the order and kinds in which
 * they were written. A new file is opened, filled, marked, and then handed out or abandoned.
 */
#include "OPM/symchannel.h"

#include <cstring>
#include <string>

#include "OPM/diag.h"
#include "OPM/options.h"

namespace OPM {

namespace {

constexpr unsigned char kSymTag = 0xF7;

OldFile oldSF;
NewFile newSF;
bool newSymMarked = false;
std::string newSymModule;

void ReadBytes(unsigned char* p, int n) {
  for (int i = 0; i < n; ++i) p[i] = oldSF.Read();
}

// n may be at most 8, the size of b. Folding from the last byte down puts the first byte lowest:
// 34H 12H gives 1234H.
uint64_t ReadLittle(int n) {
  unsigned char b[8];
  ReadBytes(b, n);
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

void WriteLittle(uint64_t v, int n) {
  for (int i = 0; i < n; ++i, v >>= 8) newSF.Put(static_cast<char>(v & 0xFF));
}

}  // namespace

// Bit 6 of the last byte is the sign, so 64 cannot end as 40H, which decodes to -64; it becomes
// C0H 00H.
int EncodeNum(int64_t x, unsigned char out[10]) {
  int k = 0;
  while (x < -64 || x > 63) {
    out[k++] = static_cast<unsigned char>((x & 127) + 128);
    x >>= 7;  // floor division by 128
  }
  out[k++] = static_cast<unsigned char>(x & 127);
  return k;
}

void OldSym(const char* modName, bool& done) {
  std::string name = std::string(modName) + ".sym";
  done = oldSF.Open(name.c_str());
  if (done && oldSF.Read() != kSymTag) {
    err(-306);
    oldSF.Close();
    done = false;
  }
}

void CloseOldSym() {}

bool eofSF() { return !oldSF.IsOpen() || oldSF.eof(); }

void SymRCh(char& ch) { ch = static_cast<char>(oldSF.Read()); }

int64_t SymRInt() {
  return DecodeNum([] { return static_cast<unsigned>(oldSF.Read()); });
}

void SymRSet(uint64_t& s) { s = static_cast<uint64_t>(SymRInt()); }

void SymRReal(float& r) {
  uint32_t u = static_cast<uint32_t>(ReadLittle(4));
  std::memcpy(&r, &u, sizeof r);
}

void SymRLReal(double& lr) {
  uint64_t u = ReadLittle(8);
  std::memcpy(&lr, &u, sizeof lr);
}

void NewSym(const char* modName) {
  newSymMarked = false;
  newSymModule = modName;
  if (!newSF.Open(newSymModule + ".sym")) {
    err(153);
    return;
  }
  newSF.Put(static_cast<char>(kSymTag));
}

void SymWCh(char ch) { newSF.Put(ch); }

void SymWInt(int64_t i) {
  unsigned char b[10];
  int n = EncodeNum(i, b);
  newSF.Write(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
}

// A full 64-element set is -1 as an integer and takes one byte, 7FH.
void SymWSet(uint64_t s) { SymWInt(static_cast<int64_t>(s)); }

void SymWReal(float r) {
  uint32_t u;
  std::memcpy(&u, &r, sizeof u);
  WriteLittle(u, 4);
}

void SymWLReal(double lr) {
  uint64_t u;
  std::memcpy(&u, &lr, sizeof u);
  WriteLittle(u, 8);
}

void RegisterNewSym() {
  if (newSymModule == "SYSTEM" && !has(opt, optMainProg)) return;
  newSymMarked = newSF.IsOpen();
}

void DeleteNewSym() {
  newSymMarked = false;
  newSF.Abandon();
}

NewFile* NewSymToRegister() { return newSymMarked && newSF.IsOpen() ? &newSF : nullptr; }

// The mark is not consulted, so a file to be kept must be fetched through NewSymToRegister first.
void DropSymFiles() {
  oldSF.Close();
  DeleteNewSym();
}

}  // namespace OPM
