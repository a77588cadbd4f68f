#pragma once
// OPP: the parser. Recursive descent with one symbol of look-ahead over OPS;
// names come from OPT, every node and check from OPB.
//
// Invariants:
//  - an error never stops the parse: it is reported through OPM::err, a harmless
//    substitute takes the construct's place, and parsing resynchronises; every
//    loop consumes a symbol or ends, also at the end of the text;
//  - nesting deeper than MaxDepth (statements, expressions, types, procedures
//    together) is refused with one message instead of exhausting the stack;
//  - everything the parser builds lives in OPT's module arena;
//  - Module leaves prog untouched when the heading or the import list failed.
#include <cstdint>

#include "OPT/OPT.h"

namespace OPP {

// Parses one whole module; prog receives its ncEnter node. opt is the option set
// handed on to the symbol table.
void Module(OPT::Node& prog, uint64_t opt);

}  // namespace OPP
