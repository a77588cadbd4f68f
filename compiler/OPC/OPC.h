#pragma once
// OPC: C names, declarations, type definitions, procedure headers and frames.
// This header holds the parts the storage layout shares with the declaration
// writer: alignment of a type as a field or element, and offset rounding.
#include <cstdint>

#include "OPT/OPT.h"

namespace OPC {

// Resets the per-module state; called after the output files are opened.
void Init();

// Rounds adr up to a multiple of base for base 2, 4, 8 and 16; any other base
// leaves adr unchanged.
void Align(int64_t& adr, int64_t base);

// Alignment of typ as a record field or array element on the target. A form
// without an alignment (string, NIL, no type, undefined) is an internal fault:
// throws std::logic_error.
int64_t Base(OPT::Struct typ);

}  // namespace OPC
