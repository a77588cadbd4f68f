// libFuzzer harness for the symbol-file reader: every input is a file X.sym
// imported by a module U; when it is accepted, U declares a variable of every
// type and a constant of every constant it found and exports them, so the
// writer and the fingerprints also run over whatever the reader built.
// Build and run: see symfile.cmake.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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
  FILE* f = fopen((dir + "/X.sym").c_str(), "wb");
  if (f == nullptr) abort();
  fwrite(data, 1, size, f);
  fclose(f);
  OPM::StartPositions(0);
  OPM::noerr = true;
  OPM::opt = 0;
  OPT::Init("U", 0);
  bool done = false;
  OPT::Import("X", "X", done);
  if (done && OPM::noerr) {
    std::strcpy(OPS::name, "X");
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
  return 0;
}
