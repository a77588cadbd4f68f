#pragma once
// Arguments and environment of the process.

namespace OPM {
}  // namespace OPM
