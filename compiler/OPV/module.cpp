// The module's C files: header and body.
#include "OPV/OPV.h"

namespace OPV {

void Module(OPT::Node) {}

}  // namespace OPV
