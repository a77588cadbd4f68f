#include "pelk/pelk.h"

namespace pelk {
int Main(int, char**) { return 0; }
}
