// One module's pipeline: parse, lay out, export, generate, close, compile.
#include <cstring>

#include "OPC/OPC.h"
#include "OPM/OPM.h"
#include "OPP/OPP.h"
#include "OPT/OPT.h"
#include "OPV/OPV.h"
#include "extTools/extTools.h"
#include "pelk/pelk.h"

namespace pelk {

namespace {

// The main-program decisions use the global flags; the generator and the file
// handling use the per-file option set.
bool IsMainProgram() {
  return (OPM::mainProg || OPM::mainLinkStat) && std::strcmp(OPM::modName, "SYSTEM") != 0;
}

// Registers or drops the new symbol file after the module files are written.
void SettleSymbolFile(bool ext, bool isNew) {
  if (!OPM::noerr) {
    OPM::DeleteNewSym();
  } else if (IsMainProgram()) {
    OPM::DeleteNewSym();
    OPM::LogWStr("  main program");
  } else if (isNew) {
    OPM::LogWStr("  new symbol file");
    OPM::RegisterNewSym();
  } else if (ext) {
    OPM::LogWStr("  extended symbol file");
    OPM::RegisterNewSym();
  }
  // unchanged interface: the old symbol file stays, the new one is never registered
}

void CompileBody() {
  bool ok = true;
  if (!OPM::mainProg && !OPM::mainLinkStat) {
    ok = extTools::Assemble(OPM::modName);
  } else if (!OPM::dontLink) {
    ok = extTools::LinkMain(OPM::modName, OPM::mainLinkStat);
  }
  if (!ok) ccFailed = true;
}

}  // namespace

void Module(bool& done) {
  OPT::Node prog = nullptr;
  bool ext = false, isNew = false;
  OPP::Module(prog, OPM::opt);
  if (OPM::noerr) {
    OPV::Init();
    OPV::AdrAndSize(OPT::topScope);
    OPT::Export(ext, isNew);
  }
  if (OPM::noerr) {
    OPM::OpenFiles(OPT::SelfName);
    OPC::Init();
    OPV::Module(prog);
    SettleSymbolFile(ext, isNew);
  }
  OPM::CloseFiles();
  OPT::Close();
  OPM::LogWLn();
  done = OPM::noerr;
  if (done && !OPM::dontAsm) CompileBody();
}

}  // namespace pelk
