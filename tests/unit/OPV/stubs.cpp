// Stand-ins for host services this test never reaches, so it links while the
// file layer and the output streams are incomplete; real definitions win.
#include <string>

#include "OPM/OPM.h"

namespace OPM {
__attribute__((weak)) std::string Locate(const char*) { return ""; }
__attribute__((weak)) void Write(char) {}
}  // namespace OPM
