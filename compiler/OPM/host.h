#pragma once
// Arguments and environment of the process.

namespace OPM {

// Added by the source-input unit (engineer b), which reads the file name at S:
int ArgCount();            // number of arguments, the program name included
const char* Arg(int n);    // argument n (0 is the program name); nullptr when n >= ArgCount()

}  // namespace OPM
