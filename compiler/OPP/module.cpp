#include "OPP/OPP.h"

namespace OPP {

void Module(OPT::Node&, uint64_t) {}

}  // namespace OPP
