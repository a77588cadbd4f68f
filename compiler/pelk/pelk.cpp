// Start-up and the translation loop.
#include "pelk/pelk.h"

#include <exception>
#include <new>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPV/OPV.h"
#include "extTools/extTools.h"

namespace pelk {

char mname[256];
bool ccFailed = false;

namespace {

void InitUnits() {
  OPT::InitUniverse();  // sizes are corrected once the target is known
  extTools::Init();     // reads CFLAGS, once per run
  OPT::typSize = OPV::TypSize;
  OPB::typSize = OPV::TypSize;
}

}  // namespace

int Translate() {
  OPM::OpenPar();
  if (OPM::parFailed) return 1;  // never translate with missing or garbage sizes
  if (!OPM::stop) OPT::SetTargetSizes();
  for (;;) {
    bool done = false;
    int argBefore = OPM::S;
    OPM::Init(done, mname);
    if (!done) {
      bool sourceMissing = OPM::S > argBefore;  // a name was read but not found
      return sourceMissing || ccFailed ? 1 : 0;
    }
    OPM::InitOptions();
    Module(done);
    if (!done) return 1;
  }
}

int Main(int argc, char** argv) {
  OPM::InitArgs(argc, argv);
  InstallTrap();
  std::set_terminate([] { InternalFault(); });
  int status = 2;
  try {
    InitUnits();
    status = Translate();
  } catch (...) {
    InternalFault();
  }
  Exit(status);
}

}  // namespace pelk
