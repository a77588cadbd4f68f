#pragma once
// OPV: the generator driver. The storage layout (this header's first half)
// settles, before any C is written, the target size and alignment of every
// type, field offsets, method numbers, stamped unique names and the
// static-link flags; Module then writes the header and body files.
//
// Invariants kept by the layout:
//  - size == -1 means "not laid out"; once set, a size never changes. A type
//    reached again behind a pointer while its own layout is under way is laid
//    out there with the same result; its record number is given only once.
//  - record align: low 16 bits the alignment, higher bits the anonymous
//    record number (1, 2, ... per module); sysflag bits 8..15: tail padding.
//  - method numbers live in adr >> 16 of type-bound procedures; a base
//    record's methods are numbered before its extensions'.
//  - open-array descriptor: one address and one LONGINT length per dimension,
//    so size = PointerSize + dims * LIntSize (see OpenArrayDims).
//  - every size fits the target's address range (OPM::MaxIndex), else 242.
#include <cstdint>

#include "OPT/OPT.h"

namespace OPV {

// Module state, reset by Init.
extern int stamp;           // last number used for a stamped name
extern int64_t recno;       // last anonymous record number
extern int nofExitLabels;
extern bool assert_, inxchk, mainprog, ansi;  // copied from OPM::opt

void Init();
void AdrAndSize(OPT::Object topScope);  // the layout walk over the module
void TypSize(OPT::Struct typ);          // size (and record alignment) of typ and its parts

// Number of dimensions of an open array, recovered from its descriptor size
// (laid out first if it is not yet). Every reader of that number uses this.
int64_t OpenArrayDims(OPT::Struct typ);

// Writes the header (unless main program) and the body of the module.
void Module(OPT::Node prog);

}  // namespace OPV
