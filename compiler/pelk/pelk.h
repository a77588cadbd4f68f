#pragma once
// The driver: start-up, the loop over source files, one module's pipeline,
// signals and the exit status.
namespace pelk {
int Main(int argc, char** argv);
}
