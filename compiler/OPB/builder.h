#pragma once
// Shared by the tree builder's files: form groups, node tests and the fault path.
// Nothing here is used outside OPB.
#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"

namespace OPB {

inline bool IsInt(int f) { return f >= OPT::formShortInt && f <= OPT::formLongInt; }
inline bool IsReal(int f) { return f == OPT::formReal || f == OPT::formLongReal; }
inline bool IsNumeric(int f) { return f >= OPT::formShortInt && f <= OPT::formLongReal; }

inline int FormOf(OPT::Node x) { return x->typ->form; }
inline bool IsConst(OPT::Node x) { return x->class_ == OPT::ncConst; }
inline bool IsTypeOrProc(OPT::Node x) {
  return x->class_ == OPT::ncType || x->class_ == OPT::ncProc;
}
inline bool IsDesignator(OPT::Node x) { return x->class_ < OPT::ncConst; }
inline bool IsArray(OPT::Struct t) {
  return t->comp == OPT::compArray || t->comp == OPT::compOpenArray;
}
inline bool IsCharArray(OPT::Struct t) {
  return IsArray(t) && t->BaseTyp != nullptr && t->BaseTyp->form == OPT::formChar;
}
inline bool IsEmptyString(OPT::Node x) {
  return IsConst(x) && FormOf(x) == OPT::formString && x->conval->intval2 == 1;
}

// A structure has a name when its name object carries one; anonymous types have
// either no object or one with an empty name.
inline bool IsNamed(OPT::Struct t) {
  return t != nullptr && t->strobj != nullptr && t->strobj->name[0] != 0;
}

// The compiler itself met a case its tables rule out: end through the trap.
[[noreturn]] inline void InternalError() { OPM::Halt(-1); }

// A node of class ncMonadic or ncDyadic with the operator code.
OPT::Node NewOpNode(int class_, int subcl, OPT::Node left, OPT::Node right, OPT::Struct typ);

// The character constant 0X (for comparisons and assignments of "").
OPT::Node NewNulChar();

// x is NIL, a pointer or a procedure type: y must be of a form it compares with
// (NIL with a pointer or procedure, a pointer with NIL or a related pointer, a
// procedure with NIL); otherwise 100.
void CheckReference(OPT::Node x, OPT::Node y);

// t is t0 or an extension of it (walking t's bases); undftyp on the way counts as
// a match, so one mistake gives one message.
bool Extends(OPT::Struct t, OPT::Struct t0);

}  // namespace OPB
