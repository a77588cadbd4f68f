// libFuzzer harness for the front end: each input is a source text, parsed as one
// module (scanner, parser, tree builder, symbol table and imports) exactly as the
// driver does, then the module is closed. Any crash, hang or sanitizer report is
// a fault: bad sources must only ever give numbered messages.
#include <cstdio>
#include <string>

#include "OPM/OPM.h"
#include "OPP/OPP.h"
#include "OPT/OPT.h"
#include "OPV/OPV.h"

namespace {

bool Setup() {
  // The log goes to standard output; keep it off the fuzzer's console.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return false;
  OPM::GetProperties();
  OPT::InitUniverse();
  OPT::SetTargetSizes();
  OPT::typSize = OPV::TypSize;
  return true;
}

// A text reader delivers line ends as 0DX and never a 0X inside the text.
std::string AsText(const uint8_t* data, size_t size) {
  std::string chars(reinterpret_cast<const char*>(data), size);
  for (char& c : chars) {
    if (c == '\n') c = '\r';
    else if (c == '\0') c = ' ';
  }
  return chars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  if (!ready) return 0;
  OPM::OpenSource(AsText(data, size));
  OPM::curpos = 0;  // as opening a source file does
  OPM::errpos = 0;
  OPM::noerr = true;
  OPM::level = 0;
  OPT::Node prog = nullptr;
  OPP::Module(prog, OPM::opt);
  OPT::Close();
  return 0;
}
