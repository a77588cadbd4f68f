/*
 * Turns option groups on the command line into bit sets in two layers. OpenPar toggles the leading
 * groups into the global set and derives the flags from it; InitOptions then copies that set for a
 * source file and toggles the groups after its name. Both advance the shared index S, so OpenPar
 * has to run first, and S must have moved past the file name before InitOptions is called.
 */
#include "OPM/options.h"

#include "OPM/diag.h"
#include "OPM/host.h"
#include "OPM/log.h"
#include "OPM/target.h"
#include "version/version.h"

namespace OPM {

uint64_t glbopt = defaultGlbopt;
uint64_t opt = defaultGlbopt;
int S = 1;
bool stop = false;
bool useParFile = false, dontAsm = false, dontLink = false, mainProg = false,
     mainLinkStat = false;
bool useLineNo = false;

namespace {

// Bit i of an option set is toggled by letter optionLetters[i].
constexpr char optionLetters[] = "xvrtspkaiemlPSCM";
// sizeof counts the terminating zero, so 16 letters must match bits 0 to 15.
static_assert(sizeof optionLetters - 1 == optMainLinkStatic + 1);

int BitOf(char ch) {
  for (int b = 0; optionLetters[b] != '\0'; ++b)
    if (optionLetters[b] == ch) return b;
  return -1;
}

// Arg gives nullptr past the last argument, which ends the scanning loops. A lone "-" is a group
// that toggles nothing.
bool IsOptionGroup(const char* arg) { return arg != nullptr && arg[0] == '-'; }

const char* TargetName(int target) {
  switch (target) {
    case 0: return "GNU x86";
    case 1: return "GNU x86_64";
    case 2: return "GNU armv7";
    default: return "";
  }
}

const char* const usage[] = {
    "  command = \"pelk\" options {file options}.",
    "  options = [\"-\" {option} ].",
    "  option  = \"m\" | \"M\" | \"s\" | \"e\" | \"i\" | \"l\" | \"k\" | \"r\" | \"x\" | \"a\" | \"p\" | \"t\" | \"P\" | \"S\" | \"C\" .",
    "",
    " m      - generate code for main module",
    " M      - generate code for main module and link object statically",
    " s      - generate new symbol file",
    " e      - allow extending the module interface",
    " i      - include header and body prefix files (c0)",
    " l      - use line numbers",
    " r      - check value ranges",
    " x      - turn off array indices check",
    " a      - don't check ASSERTs at runtime, use this option in tested production code",
    " p      - turn off automatic pointer initialization",
    " t      - don't check type guards (use in rare cases such as low-level modules where every cycle counts)",
    " P      - use .par file",
    " S      - don't call external assembler/compiler, only generate the asm/C code",
    " C      - don't call linker",
    "",
};

void PrintBanner() {
  LogWLn();
  LogWStr("pelk - Quenda Oberon-2 compiler ");
  LogWStr(version::version);
  LogWStr(" for ");
  LogWStr(TargetName(version::defaultTarget));
  LogWLn();
  LogWLn();
  for (const char* line : usage) {
    LogWStr(line);
    LogWLn();
  }
}

void DeriveFlags() {
  useParFile = has(glbopt, optUseParFile);
  dontAsm = has(glbopt, optNoCompile);
  dontLink = has(glbopt, optNoLink);
  mainProg = has(glbopt, optMainProg);  // before M adds m: M alone leaves it off
  mainLinkStat = has(glbopt, optMainLinkStatic);
  // Set in glbopt so that each file's opt inherits it and CloseFiles treats the module as a main
  // program, while mainProg keeps its value.
  if (mainLinkStat) glbopt |= uint64_t{1} << optMainProg;
}

}  // namespace

char OptionLetter(int b) {
  return b >= 0 && b <= optMainLinkStatic ? optionLetters[b] : '?';
}

void ScanOptions(const char* s, uint64_t& set) {
  for (const char* p = s + 1; *p != '\0'; ++p) {
    int b = BitOf(*p);
    if (b >= 0) {
      // Letters flip bits: from the default set, "-xs" clears bit 0 and sets bit 4, and a repeated
      // letter cancels itself.
      set ^= uint64_t{1} << b;
    } else {
      LogWStr("  warning: option -");
      LogW(*p);
      LogWStr(" ignored");
      LogWLn();
    }
  }
}

void OpenPar() {
  if (ArgCount() <= 1) {
    stop = true;
    PrintBanner();
    return;
  }
  glbopt = defaultGlbopt;
  S = 1;
  while (IsOptionGroup(Arg(S))) {
    ScanOptions(Arg(S), glbopt);
    ++S;
  }
  stop = false;
  DeriveFlags();
  GetProperties();
}

void InitOptions() {
  // Starting again from glbopt keeps one file's toggles from reaching the next.
  opt = glbopt;
  while (IsOptionGroup(Arg(S))) {
    ScanOptions(Arg(S), opt);
    ++S;
  }
  useLineNo = has(opt, optLineNumbers);
  if (useLineNo) StartPositions(256);
}

}  // namespace OPM
