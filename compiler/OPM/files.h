#pragma once
// The compiler's file layer: lookup along the search path, and new files that
// stay temporary until registered under their final names.

namespace OPM {
}  // namespace OPM
