#pragma once
// Fingerprint helpers shared by the fingerprint code and the symbol-file reader
// and writer. A fingerprint is a 32-bit value kept sign-extended in the int64_t
// fields of OPT's records; every mix goes through OPM::FPrint*, so values
// wider than 32 bits (LONGINT constants, sizes, SETs on a 64-bit target) mix
// all their bits.
#include <cstdint>

#include "OPT/OPT.h"

namespace OPT {

constexpr int MaxHdFld = 512;  // hidden pointer entries of one record, at most

void FPrintMix(int64_t& fp, int64_t val);
void FPrintName(int64_t& fp, const char* name);           // every character and the 0X
void FPrintSign(int64_t& fp, Struct result, Object par);  // result and parameter kinds

// Name of the module numbered mno in GlbMod, "" when there is none.
const char* ModuleName(int mno);

// True when typ has a name object with a non-empty name.
bool IsNamed(Struct typ);

// The hidden pointers of a field that is not written as itself: a record
// contributes those of all its fields (base records first), an array of
// pointers or records those of each element (nested arrays flattened) while
// nofhdfld stays at most MaxHdFld, a pointer or an "@ptr" entry one at adr.
// emit is called with each offset from the start of the outermost record and
// counts nofhdfld itself. Procedure-typed fields contribute nothing.
using HiddenPtrEmit = void (*)(int64_t adr, void* ctx);
void WalkHiddenField(Struct typ, Object fld, int64_t adr, HiddenPtrEmit emit, void* ctx);
void WalkHiddenFields(Object fld, int64_t adr, HiddenPtrEmit emit, void* ctx);  // a field list

}  // namespace OPT
