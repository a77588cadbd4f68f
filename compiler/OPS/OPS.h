#pragma once
// OPS: the scanner. Symbol codes are ordered so that a range is a class:
// the operators symTimes..symIs are also the tree builder's operator subclasses.
//
// Invariants:
//  - the current character is always one ahead of the symbol just returned;
//  - OPM::errpos is set once per Get, before white space, to the position of
//    that character, so errors about a symbol point just after the previous one;
//  - Get always returns a symbol (symEof for ever at the end) and reports
//    malformed input through OPM::err without stopping;
//  - integer literals follow the target's LONGINT: 64-bit on an 8-byte LONGINT,
//    otherwise the 32-bit limits.
#include <cstdint>

namespace OPS {

using Name = char[32];     // identifier text, at most 31 characters and 0X
using String = char[256];  // string text, at most 255 characters and 0X

enum : int {
  symNull = 0, symTimes, symSlash, symDiv, symMod, symAnd, symPlus, symMinus, symOr,
  symEql, symNeq, symLss, symLeq, symGtr, symGeq, symIn, symIs, symArrow, symPeriod,
  symComma, symColon, symUpto, symRParen, symRBrak, symRBrace, symOf, symThen, symDo,
  symTo, symBy, symLParen, symLBrak, symLBrace, symNot, symBecomes, symNumber, symNil,
  symString, symIdent, symSemicolon, symBar, symEnd, symElse, symElsif, symUntil, symIf,
  symCase, symWhile, symRepeat, symFor, symLoop, symWith, symExit, symReturn, symArray,
  symRecord, symPointer, symBegin, symConst, symType, symVar, symProcedure, symImport,
  symModule, symEof = 64,
};
static_assert(symModule == 63);

enum : int { numChar = 1, numInteger = 2, numReal = 3, numLongReal = 4 };

extern Name name;       // identifier or keyword
extern String str;      // string text
extern int numtyp;      // kind of the last number
extern int64_t intval;  // integer or character value; for a string its length with 0X
extern float realval;
extern double lrlval;

void Init();
void Get(int& sym);

// Longest hexadecimal integer and largest decimal integer the target's LONGINT
// holds (16 digits and 2^63-1 on an 8-byte LONGINT, else 8 and 2^31-1).
int MaxHexDigits();
int64_t MaxDecimal();

}  // namespace OPS
