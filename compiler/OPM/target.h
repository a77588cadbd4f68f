#pragma once
// Target parameters: sizes and alignments of the basic types on the machine the
// generated C is compiled for, and the value limits derived from them.
//
// Invariants: everything here is set once by GetProperties (from OpenPar) before
// the first module and stays constant afterwards. When parFailed is false every
// basic size and alignment is 1, 2, 4 or 8 (RecSize may also be 0, the switch to
// natural record alignment), so the limits below are exact in 64-bit arithmetic.
#include <cstdint>

namespace OPM {

extern int ByteSize, CharSize, BoolSize, SIntSize, IntSize, LIntSize, SetSize,
    RealSize, LRealSize, PointerSize, ProcSize, RecSize;
extern int CharAlign, BoolAlign, SIntAlign, IntAlign, LIntAlign, SetAlign,
    RealAlign, LRealAlign, PointerAlign, ProcAlign, RecAlign;
extern int ByteOrder, BitOrder;

extern int64_t MinSInt, MaxSInt, MinInt, MaxInt, MinLInt, MaxLInt, MaxIndex;
extern int MaxSet;
extern double MinReal, MaxReal, MinLReal, MaxLReal;

// True when option P was given and the parameter file was missing, empty, or had
// an entry that failed or a size out of range: the driver then stops before
// translating anything.
extern bool parFailed;

void GetProperties();            // called once by OpenPar

// Logs the message of built-in target which (1 GNU x86_64, 2 GNU armv7, any other
// the generic one) and sets its sizes and alignments; GetProperties uses the
// default target's.
void UseBuiltInTarget(int which);
void PromoteIntConstToLInt();    // "L" to the current output unless optAnsi

// Reads the parameter-file text chars (line ends as 0DX) into the sizes and
// alignments, reporting warning 157 for each entry that fails; false if any did.
bool ReadParameters(const char* chars, int64_t len);

// The limits derived from the sizes; GetProperties ends with it.
void ComputeLimits();

}  // namespace OPM
