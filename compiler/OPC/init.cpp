// Per-module state of the declaration writer.
#include "OPC/OPC.h"

namespace OPC {

void Init() {}

}  // namespace OPC
