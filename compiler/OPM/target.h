#pragma once
// Target parameters: sizes and alignments of the basic types on the machine the
// generated C is compiled for, and the value limits derived from them.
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

void GetProperties();            // called once by OpenPar
void PromoteIntConstToLInt();    // "L" to the current output unless optAnsi

}  // namespace OPM
