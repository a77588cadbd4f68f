// Weak stand-ins for the pipeline stages whose owners have not defined them yet,
// so pelk always links. A real definition anywhere in the program replaces the
// stand-in. This file is linked into the pelk executable only.
#include <cstring>
#include <string>

#include "OPB/OPB.h"
#include "OPC/OPC.h"
#include "OPM/OPM.h"
#include "OPP/OPP.h"
#include "OPT/OPT.h"
#include "OPV/OPV.h"

#define WEAK __attribute__((weak))

namespace OPP {
WEAK void Module(OPT::Node&, uint64_t) {}
}  // namespace OPP

namespace OPV {
WEAK void Init() {}
WEAK void AdrAndSize(OPT::Object) {}
WEAK void TypSize(OPT::Struct) {}
WEAK void Module(OPT::Node) {}
}  // namespace OPV

namespace OPC {
WEAK void Init() {}
}  // namespace OPC

namespace OPT {
WEAK void InitUniverse() {}
WEAK void SetTargetSizes() {}
WEAK void Export(bool& ext, bool& isNew) { ext = isNew = false; }
WEAK void Close() {}
}  // namespace OPT

namespace OPB {
WEAK OPT::TypSizeProc typSize = nullptr;
}  // namespace OPB

namespace OPM {
WEAK char modName[32];
WEAK int currFile;
WEAK std::string Locate(const char* name) { return name; }
WEAK void RemoveTemporaries() noexcept {}
WEAK void OpenFiles(const char* moduleName) {
  std::strncpy(modName, moduleName, sizeof modName - 1);
}
WEAK void CloseFiles() {}
WEAK void RegisterNewSym() {}
WEAK void DeleteNewSym() {}
WEAK void Write(char) {}
}  // namespace OPM
