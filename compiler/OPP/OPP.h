#pragma once
// OPP: the parser. Recursive descent with one symbol of look-ahead over OPS;
// names come from OPT, every node and check from OPB.
//
// Invariants:
//  - an error never stops the parse: it is reported through OPM::err, a harmless
//    substitute takes the construct's place, and parsing resynchronises;
//  - everything the parser builds lives in OPT's module arena;
//  - Module leaves prog untouched when the heading or the import list failed.
#include <cstdint>

namespace OPT {
struct NodeDesc;
using Node = NodeDesc*;
}  // namespace OPT

namespace OPP {

// Parses one whole module; prog receives its ncEnter node. opt is the option set
// handed on to the scanner and the symbol table.
void Module(OPT::Node& prog, uint64_t opt);

}  // namespace OPP
