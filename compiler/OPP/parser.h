#pragma once
// The parser's shared state and the procedures its files call across: module.cpp
// (module, imports, declaration sequences, marks and flags), types.cpp (type
// constructors, formal parameters), procedures.cpp (procedure declarations),
// statements.cpp and expressions.cpp.
//
// Invariants:
//  - sym is always the symbol after the last one consumed; only Get advances it;
//  - level is the nesting level of the declarations being parsed: 0 for the
//    module, n + 1 inside a procedure declared at level n; LoopLevel counts the
//    LOOP statements around the current statement;
//  - FwdPtr[0 .. nofFwdPtr-1] are the pointer types of the current declaration
//    sequence whose base type name was unknown; a placeholder object hangs at
//    each one's link, with the name cleared once the base type is declared;
//  - TDinit .. lastTDinit is the module's list of type-descriptor nodes, one per
//    record constructor, in source order.
#include <cstdint>

#include "OPS/OPS.h"
#include "OPT/OPT.h"

namespace OPP {

// Every parser file speaks in the scanner's symbols and the symbol table's three
// record kinds.
using namespace OPS;
using OPT::Node;
using OPT::Object;
using OPT::Struct;

constexpr int MaxFwdPtr = 64;     // pending forward pointer bases per declaration sequence
constexpr int MaxExtLev = 15;     // deepest record extension: the runtime keeps 16 base tags
constexpr int MaxCases = 128;     // label ranges of one CASE statement
constexpr int MaxCaseSpan = 512;  // largest high - low of a CASE statement's labels
constexpr int MaxDepth = 256;     // nested statements, expressions, types and procedures
constexpr int errTooDeep = 243;   // message for nesting beyond MaxDepth

extern int sym;
extern int level;
extern int LoopLevel;
extern OPT::Struct FwdPtr[MaxFwdPtr];
extern int nofFwdPtr;
extern OPT::Node TDinit, lastTDinit;

// ---- helpers (module.cpp) -------------------------------------------------------
void err(int n);
void Get();                              // sym := the next symbol
void CheckSym(int s);                    // consume s, or report s as missing
void CopyName(OPS::Name& dst, const char* src);
bool IsIntForm(int form);
bool IsArrayOrRecord(OPT::Struct t);     // record, array or open array
void SetPos(OPT::Node x, int64_t pos);   // x->conval := a constant holding pos

// Reads the "," between list items: true to go on. A missing comma before
// something that starts the next item (nextStarts) is reported and the list goes on.
bool MoreInList(bool nextStarts);

// Entering a nesting level: false (and one report) when MaxDepth is reached.
// Every successful Enter is paired with Leave.
bool EnterNesting();
void LeaveNesting();

void CheckMark(int& vis);
void CheckSysFlag(int& sysflag, int deflt);
void Block(OPT::Node& procdec, OPT::Node& statseq);
void CheckEndName(const char* name);    // the ident after a block's END repeats name

// ---- types (types.cpp) -----------------------------------------------------------
// banned is read through a reference: in a TYPE declaration it is the declared
// object's typ itself, which the record and array constructors overwrite at once.
void TypeDecl(OPT::Struct& typ, const OPT::Struct& banned);
void Type(OPT::Struct& typ, const OPT::Struct& banned);
void RefuseOpenArray(OPT::Struct& typ);  // 88: only parameters and pointer bases may be open
// ":" Type after a list of variables or fields: the type, which may not be an open
// array, goes to every name from first on.
void IdentListType(OPT::Object first, const OPT::Struct& banned);
void FormalParameters(OPT::Object& firstPar, OPT::Struct& resTyp);
void ResolveForwardPointers(const char* name, OPT::Struct typ);
void CheckForwardPointers();
bool Extends(OPT::Struct x, OPT::Struct b);

// ---- procedures (procedures.cpp) ---------------------------------------------------
void ProcedureDeclaration(OPT::Node& x);

// ---- statements and expressions ------------------------------------------------------
void StatSeq(OPT::Node& stat);
void qualident(OPT::Object& id);
OPT::Object TypeName();                  // a type for IS, guards and WITH; nullptr after 38 or 52
void Expression(OPT::Node& x);
void ConstExpression(OPT::Node& x);
void selector(OPT::Node& x);
void ActualParameters(OPT::Node& aparlist, OPT::Object fpar);
void StandProcCall(OPT::Node& x);
void ClearLeafOfCaller();                // the enclosing procedure calls something

}  // namespace OPP
