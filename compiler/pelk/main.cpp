// Program entry: see pelk.h.
#include "pelk/pelk.h"

int main(int argc, char** argv) { return pelk::Main(argc, argv); }
