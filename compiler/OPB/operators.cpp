// Monadic and dyadic operators: operand checks, harmonisation of the operand
// types, folding of constants and the simplifications with one constant operand.
#include <cmath>

#include "OPB/arith.h"
#include "OPB/builder.h"

namespace OPB {

namespace {

OPT::Node NewMonadic(int op, OPT::Node x, OPT::Struct typ) {
  return NewOpNode(OPT::ncMonadic, op, x, nullptr, typ);
}

// Negation and ABS of an integer constant; the value stays on overflow.
void FoldIntMonadic(OPT::Node x, bool ok, int64_t r) {
  if (!ok) OPM::err(203);
  else x->conval->intval = r;
  // The type is chosen again because the result may need another size: the negative of MinSInt can
  // lie above MaxSInt.
  SetIntType(x);
}

void MinusOp(OPT::Node& x, int f) {
  if (!IsNumeric(f) && f != OPT::formSet) {
    OPM::err(97);
    x->typ = OPT::undftyp;
  } else if (!IsConst(x)) {
    // Only a variable operand needs a node; constants are changed in place, and each form keeps
    // its value in a different field.
    x = NewMonadic(OPS::symMinus, x, x->typ);
  } else if (IsInt(f)) {
    int64_t r = 0;
    bool ok = ConstNeg(x->conval->intval, r);
    FoldIntMonadic(x, ok, r);
  } else if (IsReal(f)) {
    x->conval->realval = -x->conval->realval;
  } else {
    // The complement would set all bits of the word, so SetMask cuts it to the permitted elements.
    x->conval->setval = ~x->conval->setval & SetMask();
  }
}

void AbsOp(OPT::Node& x, int f) {
  if (!IsNumeric(f)) {
    OPM::err(111);
    x->typ = OPT::undftyp;
  } else if (!IsConst(x)) {
    x = NewMonadic(OPT::opAbs, x, x->typ);
  } else if (IsInt(f)) {
    int64_t r = 0;
    bool ok = ConstAbs(x->conval->intval, r);
    FoldIntMonadic(x, ok, r);
  } else {
    x->conval->realval = std::fabs(x->conval->realval);
  }
}

void NotOp(OPT::Node& x, int f) {
  if (f != OPT::formBool) {
    OPM::err(98);
    x->typ = OPT::undftyp;
  } else if (IsConst(x)) {
    // The result is exactly 0 or 1, whatever nonzero value stood for TRUE.
    x->conval->intval = x->conval->intval == 0 ? 1 : 0;
  } else {
    x = NewMonadic(OPS::symNot, x, OPT::booltyp);
  }
}

void PlusOp(OPT::Node x, int f) {
  // A valid operand is its own result, so no node is built and x need not be a reference.
  if (!IsNumeric(f)) {
    OPM::err(96);
    x->typ = OPT::undftyp;
  }
}

void CapOp(OPT::Node& x, int f) {
  if (f != OPT::formChar) {
    if (f != OPT::formUndef) OPM::err(111);
    // The result is CHAR even after an error, so the surrounding expression can continue.
    x->typ = OPT::chartyp;
  } else if (IsConst(x)) {
    // The mask clears bit 5, which separates small from capital letters, and bit 7: 61X ('a')
    // becomes 41X ('A').
    x->conval->intval = (x->conval->intval & 0xFF) & 0x5F;
  } else {
    x = NewMonadic(OPT::opCap, x, OPT::chartyp);
  }
}

void OddOp(OPT::Node& x, int f) {
  if (!IsInt(f)) {
    if (f != OPT::formUndef) OPM::err(111);
  } else if (IsConst(x)) {
    // This holds for negative values too: -3 & 1 is 1. The result is a valid BOOLEAN value for the
    // type set below.
    x->conval->intval &= 1;
  } else {
    x = NewMonadic(OPT::opOdd, x, OPT::booltyp);
  }
  x->typ = OPT::booltyp;
}

void AdrOp(OPT::Node& x, int f) {
  // A string constant has an address although it is not a designator; other constants get 127.
  if (IsDesignator(x) || (IsConst(x) && f == OPT::formString)) {
    x = NewMonadic(OPT::opAdr, x, OPT::linttyp);
  } else if (f != OPT::formUndef) {
    OPM::err(127);
  }
  x->typ = OPT::linttyp;
}

void CCOp(OPT::Node x, int f) {
  // No node is built for any operand: an integer constant gets 219, other defined forms 69.
  if (IsConst(x) && IsInt(f)) OPM::err(219);
  else if (f != OPT::formUndef) OPM::err(69);
  x->typ = OPT::booltyp;
}

}  // namespace

void MOp(int op, OPT::Node& x) {
  if (IsTypeOrProc(x)) {
    OPM::err(126);
    return;
  }
  int f = FormOf(x);
  // The four operators excepted here have a fixed result type, which they must set even for an
  // undefined operand.
  if (f == OPT::formUndef && op != OPT::opOdd && op != OPT::opAdr && op != OPT::opCC &&
      op != OPT::opCap) {
    return;  // already reported
  }
  switch (op) {
    case OPS::symNot: NotOp(x, f); break;
    case OPS::symPlus: PlusOp(x, f); break;
    case OPS::symMinus: MinusOp(x, f); break;
    case OPT::opAbs: AbsOp(x, f); break;
    case OPT::opCap: CapOp(x, f); break;
    case OPT::opOdd: OddOp(x, f); break;
    case OPT::opAdr: AdrOp(x, f); break;
    case OPT::opCC: CCOp(x, f); break;
    default: InternalError();
  }
  // The value may have changed, so the constant must not keep its name.
  if (IsConst(x)) x->obj = nullptr;
}

}  // namespace OPB
