// libFuzzer harness for the symbol-file reader: every input is a symbol file
// imported by a module U, after two valid files (modules A and L) whose types
// the input may describe again, so the reuse of known structures is reached
// too. The input is imported under the module name it starts with (X when it
// has none), so the seeds need not be renamed. When it is accepted, U declares
// a variable of every type and a constant of every constant it found and
// exports them, so the writer and the fingerprints also run over whatever the
// reader built. Build and run: see symfile.cmake.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPV/OPV.h"

namespace {

// The inputs live in a directory of their own, found through the search path;
// the working directory stays, so libFuzzer's relative corpus paths still work.
std::string dir;

// A: CONST N; PROCEDURE P; TYPE T = RECORD x END; VAR v: T.
const unsigned char kA[] = {0xf7, 0x10, 0x41, 0x00, 0x04, 0x0a, 0x4e, 0x00, 0x1f, 0x74, 0x17, 0x7b, 0x00, 0x78, 0x00, 0x12, 0x50, 0x00, 0x13, 0x22, 0x00, 0x54, 0x00, 0x27, 0x74, 0x04, 0x04, 0x00, 0x19, 0x7b, 0x78, 0x00, 0x00, 0x12, 0x15, 0x70, 0x76, 0x00};
// L: TYPE List = POINTER TO Node; Node = RECORD next: List; val END; PROCEDURE Append.
const unsigned char kL[] = {0xf7, 0x10, 0x4c, 0x00, 0x1f, 0x74, 0x18, 0x22, 0x00, 0x4c, 0x69, 0x73, 0x74, 0x00, 0x24, 0x22, 0x00, 0x4e, 0x6f, 0x64, 0x65, 0x00, 0x23, 0x80, 0x08, 0x27, 0x74, 0x10, 0x08, 0x00, 0x19, 0x70, 0x6e, 0x65, 0x78, 0x74, 0x00, 0x00, 0x19, 0x7b, 0x76, 0x61, 0x6c, 0x00, 0x08, 0x12, 0x00, 0x6c, 0x00, 0x17, 0x70, 0x00, 0x6e, 0x00, 0x12, 0x41, 0x70, 0x70, 0x65, 0x6e, 0x64, 0x00, 0x13, 0x70, 0x13, 0x6f};

struct Fixed {
  const char* name;
  const unsigned char* bytes;
  size_t size;
};
const Fixed kFixed[] = {{"A", kA, sizeof kA}, {"L", kL, sizeof kL}};

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = fopen((dir + "/" + name + ".sym").c_str(), "wb");
  if (f == nullptr) abort();
  fwrite(data, 1, size, f);
  fclose(f);
}

// The name after the tag and sfModName, when it is an identifier; else X.
std::string ModuleOf(const uint8_t* data, size_t size) {
  std::string name;
  if (size < 3 || data[0] != 0xF7 || data[1] != 16) return "X";
  for (size_t i = 2; i < size && data[i] != 0; ++i) {
    if (!isalnum(data[i]) || name.size() == 31) return "X";
    name += static_cast<char>(data[i]);
  }
  if (name.empty() || !isalpha(static_cast<unsigned char>(name[0]))) return "X";
  return name;
}

void SetUp() {
  char tmpl[] = "/tmp/pelk-symfuzz-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) abort();
  dir = tmpl;
  setenv("OBERON", tmpl, 1);
  unsetenv("MODULES");
  // The log is not of interest; keep the fuzzer's own output readable.
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 1);
  OPM::ByteSize = OPM::CharSize = OPM::BoolSize = OPM::SIntSize = 1;
  OPM::IntSize = OPM::RealSize = 4;
  OPM::LIntSize = OPM::SetSize = OPM::LRealSize = OPM::PointerSize = OPM::ProcSize = 8;
  OPM::MaxIndex = INT64_MAX;
  OPT::InitUniverse();
  OPT::SetTargetSizes();
  OPT::typSize = OPV::TypSize;
  for (const Fixed& m : kFixed) WriteFile(m.name, m.bytes, m.size);
}

// Re-export everything the import made visible.
void DeclareUses(OPT::Object obj, int& k) {
  if (obj == nullptr) return;
  DeclareUses(obj->left, k);
  if ((obj->mode == OPT::omType && obj->vis != OPT::visInternal) || obj->mode == OPT::omVar ||
      obj->mode == OPT::omConst) {
    char name[16];
    snprintf(name, sizeof name, "u%d", k++);
    OPT::Object u;
    OPT::Insert(name, u);
    *u = *obj;
    std::strcpy(u->name, name);
    u->left = u->right = u->link = nullptr;
    u->mode = obj->mode == OPT::omConst ? OPT::omConst : OPT::omVar;
    u->mnolev = 0;
    u->vis = OPT::visExported;
    u->fpdone = false;
    u->history = OPT::histInserted;
  }
  DeclareUses(obj->right, k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SetUp(), true);
  (void)ready;
  std::string name = ModuleOf(data, size);
  WriteFile(name, data, size);
  OPM::StartPositions(0);
  OPM::noerr = true;
  OPM::opt = 0;
  OPT::Init("U", 0);
  bool done = false;
  for (const Fixed& m : kFixed)
    if (name != m.name) OPT::Import(m.name, m.name, done);
  OPT::Import(name.c_str(), name.c_str(), done);
  if (done && OPM::noerr) {
    std::strcpy(OPS::name, name.c_str());
    OPT::Object mod;
    OPT::Find(mod);
    int k = 0;
    if (mod != nullptr) DeclareUses(mod->scope, k);
    bool ext, isNew;
    OPT::Export(ext, isNew);
  }
  OPM::CloseFiles();
  OPM::LogFlush();
  OPT::Close();
  // Nothing of this input may reach the next one (U's own old file, say).
  remove((dir + "/" + name + ".sym").c_str());
  for (const Fixed& m : kFixed)
    if (name == m.name) WriteFile(m.name, m.bytes, m.size);
  return 0;
}
