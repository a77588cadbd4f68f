#pragma once
// Command line and option sets. Bits of glbopt/opt are the option letters.
//
// Invariants: glbopt and the derived flags (useParFile .. mainLinkStat) are fixed
// once OpenPar returns; opt and useLineNo are restarted from glbopt for every
// source file by InitOptions; S only grows and indexes the next argument to read.
#include <cstdint>

namespace OPM {

enum : int {
  optIndexCheck = 0, optVerbose = 1, optRangeCheck = 2, optTypeCheck = 3,
  optNewSymFile = 4, optPtrInit = 5, optAnsi = 6, optAssert = 7,
  optIncludePrefix = 8, optExtendSymFile = 9, optMainProg = 10, optLineNumbers = 11,
  optUseParFile = 12, optNoCompile = 13, optNoLink = 14, optMainLinkStatic = 15,
};

constexpr bool has(uint64_t set, int bit) { return (set >> bit) & 1u; }

// x t p k a on: index checks, type checks, pointer initialisation, ANSI C, assertions.
constexpr uint64_t defaultGlbopt = (1u << optIndexCheck) | (1u << optTypeCheck) |
                                   (1u << optPtrInit) | (1u << optAnsi) | (1u << optAssert);

extern uint64_t glbopt;   // global option set, fixed after OpenPar
extern uint64_t opt;      // option set of the current source file
extern int S;             // index of the next argument to read (from 1)
extern bool stop;         // command line was empty
extern bool useParFile, dontAsm, dontLink, mainProg, mainLinkStat;
extern bool useLineNo;    // line-number mode of the current file

void OpenPar();           // global options and target parameters; banner when no arguments
void InitOptions();       // option groups following the file name just read
void ScanOptions(const char* s, uint64_t& set);

// The option letter of bit b (0..15), for texts that list the options in force.
char OptionLetter(int b);

}  // namespace OPM
