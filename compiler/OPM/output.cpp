#include "OPM/output.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/log.h"
#include "OPM/options.h"
#include "OPM/reals.h"
#include "OPM/symchannel.h"
#include "OPM/target.h"

namespace OPM {

int currFile = BodyFile;
char modName[32];

namespace {

std::string headerPart;  // anonymous: never on disk
NewFile bodyFile;
NewFile headerInclude;

// Copies the file found for name into out; a missing file is skipped.
void Append(NewFile& out, const std::string& name) {
  OldFile f;
  if (!f.Open(name.c_str())) return;
  char block[4096];
  for (size_t n = f.ReadBlock(block, sizeof block); n > 0; n = f.ReadBlock(block, sizeof block))
    out.Write(block, n);
}

bool IsSystem() { return std::strcmp(modName, "SYSTEM") == 0; }

// The files that become permanent for a module without errors.
std::vector<NewFile*> FilesToRegister(bool mainProgram) {
  std::vector<NewFile*> files;
  if (IsSystem()) {
    if (!mainProgram) files.push_back(&bodyFile);
  } else if (!mainProgram) {
    files.push_back(&headerInclude);
    files.push_back(&bodyFile);
  } else {
    files.push_back(&bodyFile);
  }
  if (NewFile* sym = NewSymToRegister()) files.push_back(sym);
  // A stream that was never opened has nothing to register; one that failed is
  // still open and makes the whole registration fail.
  std::erase_if(files, [](NewFile* f) { return !f->IsOpen(); });
  return files;
}

// Writes out and flushes every file first, so that a failure leaves all of
// them unregistered.
bool FinishAll(const std::vector<NewFile*>& files) {
  bool ok = true;
  for (NewFile* f : files) ok = f->Finish() && ok;
  return ok;
}

void RegisterGoodFiles() {
  bool mainProgram = has(opt, optMainProg);
  if (!IsSystem() && !mainProgram) headerInclude.Write(headerPart.data(), headerPart.size());
  std::vector<NewFile*> files = FilesToRegister(mainProgram);
  if (!FinishAll(files)) {
    err(153);
    return;
  }
  LogWStr("    ");
  LogWNum(bodyFile.Pos(), 0);
  bool ok = true;
  for (NewFile* f : files) ok = f->Publish() && ok;
  if (!ok) err(153);
  if (mainProgram && !IsSystem()) {
    // A main program leaves no interface behind, also none from an earlier
    // translation as a library module.
    DeleteFile(std::string(modName) + ".h");
    DeleteFile(std::string(modName) + ".sym");
  }
}

NewFile* Stream(int n) {
  switch (n) {
    case BodyFile: return &bodyFile;
    case HeaderInclude: return &headerInclude;
    default: return nullptr;
  }
}

}  // namespace

void OpenFiles(const char* moduleName) {
  std::strncpy(modName, moduleName, sizeof modName - 1);
  modName[sizeof modName - 1] = '\0';
  headerPart.clear();
  std::string mod = modName;
  if (!bodyFile.Open(mod + ".c")) err(153);
  if (!headerInclude.Open(mod + ".h")) err(153);
  if (has(opt, optIncludePrefix)) {
    Append(headerInclude, mod + ".h0");
    Append(bodyFile, mod + ".c0");
  }
}

void CloseFiles() {
  if (noerr) RegisterGoodFiles();
  bodyFile.Abandon();
  headerInclude.Abandon();
  headerPart.clear();
  headerPart.shrink_to_fit();
  DropSymFiles();
}

void Write(char ch) {
  if (currFile == HeaderFile) {
    headerPart += ch;
  } else if (NewFile* f = Stream(currFile)) {
    f->Put(ch);
  }
}

void WriteString(const char* s) {
  for (; *s != '\0'; ++s) Write(*s);
}

void WriteStringVar(const char* s) { WriteString(s); }

void WriteHex(int64_t i) {
  static const char hex[] = "0123456789abcdef";
  Write(hex[(i >> 4) & 15]);
  Write(hex[i & 15]);
}

void WriteInt(int64_t i) {
  if (i == MinLInt) {
    Write('(');
    WriteInt(i + 1);
    WriteString("-1)");
    return;
  }
  // The magnitude in unsigned arithmetic, so that INT64_MIN needs no special case.
  uint64_t m = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (i < 0) Write('-');
  while (n > 0) Write(digits[--n]);
}

void WriteReal(double r, char suffx) {
  bool isReal = suffx == 'f';
  if (r > static_cast<double>(MinLInt) && r < static_cast<double>(MaxLInt) && r == std::floor(r)) {
    WriteString(isReal ? "(REAL)" : "(LONGREAL)");
    WriteInt(static_cast<int64_t>(r));
    return;
  }
  std::string text;
  Reals::WriteLongReal(text, r, isReal ? 16 : 23);
  if (text.size() > 32) text.resize(32);
  size_t d = text.find('D');
  if (d != std::string::npos) text[d] = 'e';
  WriteString(text.c_str());
}

void WriteLn() { Write('\n'); }

}  // namespace OPM
