// Standard procedures and functions: the parser hands over each actual
// parameter as it is parsed (StPar0, StPar1, StParN) and completes with StFct;
// the node built so far travels in par0.
#include <initializer_list>
#include <utility>

#include "OPB/arith.h"
#include "OPB/builder.h"

namespace OPB {

namespace {

// Checks pass silently for an operand whose type is already undefined.
void Fail(OPT::Node x, int n) {
  if (FormOf(x) != OPT::formUndef) OPM::err(n);
}

// The recovery value of a failed function: a constant nothing else complains about.
OPT::Node UndefConst() {
  OPT::Node x = NewIntConst(1);
  x->typ = OPT::undftyp;
  return x;
}

OPT::Node Typed(OPT::Node x, OPT::Struct typ) {
  x->typ = typ;
  return x;
}

OPT::Node StatNode(int subcl, OPT::Node left, OPT::Node right) {
  return NewOpNode(OPT::ncAssign, subcl, left, right, OPT::notyp);
}

bool TypeAllowed(int fctno) {
  return fctno == OPT::spMin || fctno == OPT::spMax || fctno == OPT::spSize ||
         fctno == OPT::spVal;
}

bool IsIntConstNode(OPT::Node x) { return IsConst(x) && IsInt(FormOf(x)); }

bool IsProperProcedure(int fctno) {
  switch (fctno) {
    case OPT::spHalt: case OPT::spNew: case OPT::spInc: case OPT::spDec:
    case OPT::spIncl: case OPT::spExcl: case OPT::spCopy: case OPT::spGet:
    case OPT::spPut: case OPT::spGetReg: case OPT::spPutReg: case OPT::spSysNew:
    case OPT::spMove: case OPT::spAssert:
      return true;
    default:
      return false;
  }
}

bool Is(int f, std::initializer_list<int> forms) {
  for (int g : forms)
    if (f == g) return true;
  return false;
}

// ---- first parameter --------------------------------------------------------

void Halt(OPT::Node& x) {
  if (IsIntConstNode(x)) {
    if (x->conval->intval >= 0 && x->conval->intval <= 255) {
      OPT::Node trap = OPT::NewNode(OPT::ncTrap);
      trap->typ = OPT::notyp;
      trap->left = trap->right = x;
      x = trap;
      return;
    }
    OPM::err(218);
  } else {
    Fail(x, 69);
  }
  x->typ = OPT::notyp;
}

// The node's type says what the lengths that follow may be: the open array still
// to be sized, or undftyp when the pointer already failed (its lengths then pass).
void New(OPT::Node& x) {
  OPT::Struct typ = FormOf(x) == OPT::formUndef ? OPT::undftyp : OPT::notyp;
  if (NotVar(x)) Fail(x, 112);
  else if (FormOf(x) != OPT::formPointer) Fail(x, 111);
  else if (x->readonly) OPM::err(76);
  else if (x->typ->BaseTyp == nullptr || (x->typ->BaseTyp->comp != OPT::compRecord &&
                                          !IsArray(x->typ->BaseTyp)))
    OPM::err(111);
  else if (x->typ->BaseTyp->comp == OPT::compOpenArray)
    typ = x->typ->BaseTyp;
  x = StatNode(OPT::spNew, x, nullptr);
  x->typ = typ;
}

OPT::Node MinMax(int fctno, OPT::Struct typ) {
  bool max = fctno == OPT::spMax;
  switch (typ->form) {
    case OPT::formBool: return NewBoolConst(max);
    case OPT::formChar: return Typed(NewIntConst(max ? 255 : 0), OPT::chartyp);
    case OPT::formShortInt: return NewIntConst(max ? OPM::MaxSInt : OPM::MinSInt);
    case OPT::formInt: return NewIntConst(max ? OPM::MaxInt : OPM::MinInt);
    case OPT::formLongInt: return NewIntConst(max ? OPM::MaxLInt : OPM::MinLInt);
    case OPT::formReal: return NewRealConst(max ? OPM::MaxReal : OPM::MinReal, OPT::realtyp);
    case OPT::formLongReal:
      return NewRealConst(max ? OPM::MaxLReal : OPM::MinLReal, OPT::lrltyp);
    case OPT::formSet: return Typed(NewIntConst(max ? OPM::MaxSet : 0), OPT::inttyp);
    default:
      OPM::err(111);
      return UndefConst();
  }
}

bool HasSize(OPT::Struct t) {
  return (t->form >= OPT::formByte && t->form <= OPT::formSet) ||
         t->form == OPT::formPointer || t->form == OPT::formProcType ||
         t->comp == OPT::compArray || t->comp == OPT::compRecord;
}

OPT::Node Size(OPT::Node x) {
  if (x->class_ != OPT::ncType) {
    OPM::err(110);
    return NewIntConst(1);
  }
  OPT::Struct t = x->typ;
  if (!HasSize(t)) {
    OPM::err(111);
    return NewIntConst(1);
  }
  typSize(t);
  t->pvused = true;
  return NewIntConst(t->size);
}

// A conversion listed as (from form, to type); anything else is error 111.
void ConvertBy(OPT::Node& x, std::initializer_list<std::pair<int, OPT::Struct>> table,
               OPT::Struct fallback) {
  for (const auto& [from, to] : table) {
    if (FormOf(x) == from) {
      Convert(x, to);
      return;
    }
  }
  Fail(x, 111);
  if (fallback != nullptr) x->typ = fallback;
}

// The address operand of GET, PUT, BIT and MOVE.
void Address(OPT::Node& x) {
  int f = FormOf(x);
  if (IsConst(x) && (f == OPT::formShortInt || f == OPT::formInt)) {
    Convert(x, OPT::linttyp);
  } else if (f != OPT::formLongInt && f != OPT::formPointer) {
    Fail(x, 111);
    x->typ = OPT::linttyp;
  }
}

void Variable(OPT::Node x, bool ok) {
  if (NotVar(x)) Fail(x, 112);
  else if (!ok) Fail(x, 111);
  else if (x->readonly) OPM::err(76);
}

}  // namespace

void StPar0(OPT::Node& par0, int fctno) {
  OPT::Node& x = par0;
  if (!TypeAllowed(fctno) && fctno != OPT::spAssert && IsTypeOrProc(x)) {
    OPM::err(126);
    x = UndefConst();
  }
  int f = FormOf(x);
  switch (fctno) {
    case OPT::spHalt: Halt(x); break;
    case OPT::spNew: New(x); break;
    case OPT::spAbs: MOp(OPT::opAbs, x); break;
    case OPT::spCap: MOp(OPT::opCap, x); break;
    case OPT::spOdd: MOp(OPT::opOdd, x); break;
    case OPT::spAdr: MOp(OPT::opAdr, x); break;
    case OPT::spCC: MOp(OPT::opCC, x); break;
    case OPT::spOrd: ConvertBy(x, {{OPT::formChar, OPT::inttyp}}, OPT::inttyp); break;
    case OPT::spEntier:
      ConvertBy(x, {{OPT::formReal, OPT::linttyp}, {OPT::formLongReal, OPT::linttyp}},
                OPT::linttyp);
      break;
    case OPT::spMin:
    case OPT::spMax:
      if (x->class_ != OPT::ncType) {
        OPM::err(110);
        x = UndefConst();
      } else {
        x = MinMax(fctno, x->typ);
      }
      break;
    case OPT::spChr:
      if (IsInt(f) || f == OPT::formUndef) Convert(x, OPT::chartyp);
      else {
        OPM::err(111);
        x->typ = OPT::chartyp;
      }
      break;
    case OPT::spShort:
      ConvertBy(x, {{OPT::formInt, OPT::sinttyp}, {OPT::formLongInt, OPT::inttyp},
                    {OPT::formLongReal, OPT::realtyp}}, nullptr);
      break;
    case OPT::spLong:
      ConvertBy(x, {{OPT::formShortInt, OPT::inttyp}, {OPT::formInt, OPT::linttyp},
                    {OPT::formReal, OPT::lrltyp}, {OPT::formChar, OPT::linttyp}}, nullptr);
      break;
    case OPT::spSize: x = Size(x); break;
    case OPT::spInc:
    case OPT::spDec: Variable(x, IsInt(f)); break;
    case OPT::spIncl:
    case OPT::spExcl:
      if (NotVar(x)) Fail(x, 112);
      else if (f != OPT::formSet) {
        Fail(x, 111);
        x->typ = OPT::settyp;
      } else if (x->readonly) OPM::err(76);
      break;
    case OPT::spLen:
      if (!IsArray(x->typ)) Fail(x, 131);
      break;
    case OPT::spCopy:
      if (IsConst(x) && f == OPT::formChar) CharToString(x);
      if (!IsCharArray(x->typ) && !(IsConst(x) && FormOf(x) == OPT::formString)) Fail(x, 111);
      break;
    case OPT::spAsh:
      if (f == OPT::formLongInt) break;
      ConvertBy(x, {{OPT::formShortInt, OPT::linttyp}, {OPT::formInt, OPT::linttyp}},
                OPT::linttyp);
      break;
    case OPT::spLsh:
    case OPT::spRot:
      if (!Is(f, {OPT::formByte, OPT::formChar, OPT::formShortInt, OPT::formInt,
                  OPT::formLongInt, OPT::formSet}))
        Fail(x, 111);
      break;
    case OPT::spGet:
    case OPT::spPut:
    case OPT::spBit:
    case OPT::spMove: Address(x); break;
    case OPT::spGetReg:
    case OPT::spPutReg:
      if (IsIntConstNode(x)) OPM::err(220);
      else Fail(x, 69);
      break;
    case OPT::spVal:
      if (x->class_ != OPT::ncType) Fail(x, 110);
      else if (Is(f, {OPT::formUndef, OPT::formString, OPT::formNoType}) ||
               x->typ->comp == OPT::compOpenArray)
        OPM::err(111);
      break;
    case OPT::spSysNew:
      if (NotVar(x)) Fail(x, 112);
      else if (f != OPT::formPointer) Fail(x, 111);
      break;
    case OPT::spAssert:
      if (IsTypeOrProc(x)) {
        OPM::err(126);
        x = NewBoolConst(false);
      } else if (f != OPT::formBool) {
        Fail(x, 120);
        x = NewBoolConst(false);
      } else {
        MOp(OPS::symNot, x);
      }
      break;
    default:
      InternalError();
  }
}

// ---- ASSERT ---------------------------------------------------------------------

// IF ~b THEN trap n END, simplified; nothing is left when b is constant TRUE.
static void BuildAssert(OPT::Node& par0, OPT::Node trapLeft, OPT::Node trapRight) {
  OPT::Node trap = NewOpNode(OPT::ncTrap, 0, trapLeft, trapRight, OPT::notyp);
  trap->conval = OPT::NewConst();
  trap->conval->intval = OPM::errpos;
  OPT::Node arm = NewOpNode(OPT::ncIfArm, 0, par0, trap, OPT::notyp);
  arm->conval = OPT::NewConst();
  arm->conval->intval = OPM::errpos;
  OPT::Node x = NewOpNode(OPT::ncIfElse, 0, arm, nullptr, OPT::notyp);
  OptIf(x);
  if (x != nullptr) {
    if (x->class_ == OPT::ncTrap) OPM::err(99);
    else x->subcl = OPT::spAssert;
  }
  par0 = x;
}

// ---- second parameter ---------------------------------------------------------------

static void Len2(OPT::Node& p, OPT::Node x) {
  if (!IsIntConstNode(x)) {
    Fail(x, 69);
    p = UndefConst();
    return;
  }
  if (x->typ != OPT::sinttyp || x->conval->intval < 0) {
    OPM::err(132);
    p = UndefConst();
    return;
  }
  if (FormOf(p) == OPT::formUndef) {  // the array failed already
    p = UndefConst();
    return;
  }
  int64_t n = x->conval->intval;
  OPT::Struct typ = p->typ;
  int64_t steps = 0;
  while (steps < n && IsArray(typ)) {
    typ = typ->BaseTyp;
    ++steps;
  }
  if (steps != n || !IsArray(typ)) {
    OPM::err(132);
    p = UndefConst();
  } else if (typ->comp == OPT::compOpenArray) {
    while (p->class_ == OPT::ncIndex) {
      p = p->left;
      ++n;
    }
    p = NewOpNode(OPT::ncDyadic, OPT::opLen, p, NewIntConst(n), OPT::linttyp);
  } else {
    p = NewIntConst(typ->n);
  }
}

static void Ash2(OPT::Node& p, OPT::Node x) {
  if (!IsInt(FormOf(x))) {
    Fail(x, 111);
  } else if (IsConst(p) && IsConst(x) && IsInt(FormOf(p))) {
    int64_t n = x->conval->intval, r = 0;
    if (n < -MaxShift() || n > MaxShift() || !ConstAsh(p->conval->intval, n, r)) {
      OPM::err(208);
      r = 1;
    }
    p->conval->intval = r;
    SetIntType(p);
    p->obj = nullptr;
    return;
  }
  p = NewOpNode(OPT::ncDyadic, OPT::opAsh, p, x, OPT::linttyp);
}

static bool Transferable(int f) {
  return (f >= OPT::formByte && f <= OPT::formSet) || f == OPT::formPointer ||
         f == OPT::formProcType;
}

// The length of an open array dimension given to NEW.
static void Length(OPT::Node x) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  else if (IsConst(x) && (x->conval->intval < 1 || x->conval->intval > OPM::MaxIndex))
    OPM::err(63);
}

void StPar1(OPT::Node& par0, OPT::Node x, int fctno) {
  OPT::Node& p = par0;
  if (fctno != OPT::spVal && IsTypeOrProc(x)) {
    OPM::err(126);
    x = UndefConst();
  }
  int f = FormOf(x);
  switch (fctno) {
    case OPT::spNew:
      if (p->typ == OPT::undftyp) break;
      if (p->typ->comp != OPT::compOpenArray) {
        OPM::err(64);
        break;
      }
      Length(x);
      p->right = x;
      p->typ = p->typ->BaseTyp;
      break;
    case OPT::spInc:
    case OPT::spDec:
      if (x->typ != p->typ && FormOf(p) != OPT::formUndef) {
        if (IsIntConstNode(x)) Convert(x, p->typ);
        else Fail(x, 111);
      }
      p = StatNode(fctno, p, x);
      break;
    case OPT::spIncl:
    case OPT::spExcl:
      if (!IsInt(f)) Fail(x, 111);
      else if (IsConst(x) && (x->conval->intval < 0 || x->conval->intval > OPM::MaxSet))
        OPM::err(202);
      p = StatNode(fctno, p, x);
      break;
    case OPT::spLen: Len2(p, x); break;
    case OPT::spCopy:
      Variable(x, IsCharArray(x->typ));
      p = StatNode(OPT::spCopy, x, p);
      break;
    case OPT::spAsh: Ash2(p, x); break;
    case OPT::spLsh:
    case OPT::spRot:
      if (!IsInt(f)) Fail(x, 111);
      p = NewOpNode(OPT::ncDyadic, fctno == OPT::spLsh ? OPT::opLsh : OPT::opRot, p, x,
                    p->typ);
      break;
    case OPT::spGet:
    case OPT::spGetReg:
      if (!Transferable(f)) Fail(x, 111);
      else if (NotVar(x)) OPM::err(112);
      p = StatNode(fctno, x, p);
      break;
    case OPT::spPut:
    case OPT::spPutReg:
      if (!Transferable(f)) Fail(x, 111);
      p = StatNode(fctno, p, x);
      break;
    case OPT::spBit:
      if (!IsInt(f)) Fail(x, 111);
      p = NewOpNode(OPT::ncDyadic, OPT::opBit, p, x, OPT::booltyp);
      break;
    case OPT::spVal:
      if (IsTypeOrProc(x) || Is(f, {OPT::formString, OPT::formNoType}) ||
          x->typ->comp == OPT::compOpenArray)
        OPM::err(126);
      p = NewOpNode(OPT::ncMonadic, OPT::opVal, x, nullptr, p->typ);
      break;
    case OPT::spSysNew:
      if (!IsInt(f)) Fail(x, 111);
      p = StatNode(OPT::spSysNew, p, x);
      break;
    case OPT::spMove:
      Address(x);
      p->link = x;
      break;
    case OPT::spAssert:
      if (!IsIntConstNode(x)) Fail(x, 69);
      else if (x->conval->intval < 0 || x->conval->intval > 255) OPM::err(218);
      BuildAssert(p, x, x);
      break;
    default:
      OPM::err(64);
      break;
  }
}

// ---- further parameters ---------------------------------------------------------------

void StParN(OPT::Node& par0, OPT::Node x, int fctno, int n) {
  OPT::Node& p = par0;
  if (IsTypeOrProc(x)) {
    OPM::err(126);
    x = UndefConst();
  }
  if (fctno == OPT::spNew && p != nullptr && p->typ == OPT::undftyp) {
    // the pointer failed already
  } else if (fctno == OPT::spNew && p != nullptr && p->typ->comp == OPT::compOpenArray) {
    Length(x);
    OPT::Node last = p->right;
    if (last == nullptr) p->right = x;
    else {
      while (last->link != nullptr) last = last->link;
      last->link = x;
    }
    p->typ = p->typ->BaseTyp;
  } else if (fctno == OPT::spMove && n == 2 && p != nullptr) {
    if (!IsInt(FormOf(x))) {
      Fail(x, 111);
    } else {
      OPT::Node a0 = p, a1 = p->link;
      a0->link = x;
      p = StatNode(OPT::spMove, a1, a0);
    }
    p->typ = OPT::notyp;
  } else {
    OPM::err(64);
  }
}

// ---- completion ----------------------------------------------------------------------

static void Complete(OPT::Node& p, int fctno, int parno);

// A proper procedure stays a statement for the parser even after an error.
void StFct(OPT::Node& par0, int fctno, int parno) {
  Complete(par0, fctno, parno);
  if (par0 != nullptr && IsProperProcedure(fctno)) par0->typ = OPT::notyp;
}

static void Complete(OPT::Node& p, int fctno, int parno) {
  if (fctno == OPT::spAssert) {
    if (parno == 0) OPM::err(65);
    else if (parno == 1) BuildAssert(p, nullptr, NewIntConst(0));
    return;
  }
  if (fctno >= OPT::spAdr && fctno <= OPT::spMove) {
    if (parno < 1 || (fctno > OPT::spCC && parno < 2) || (fctno == OPT::spMove && parno < 3))
      OPM::err(65);
    return;
  }
  if (parno == 0) {
    OPM::err(65);
    return;
  }
  switch (fctno) {
    case OPT::spNew:
      if (p->typ != OPT::notyp) {
        if (p->typ->comp == OPT::compOpenArray) OPM::err(65);
        p->typ = OPT::notyp;
      }
      break;
    case OPT::spInc:
    case OPT::spDec:
      if (parno == 1) p = StatNode(fctno, p, Typed(NewIntConst(1), p->typ));
      break;
    case OPT::spLen:
      if (parno != 1) break;
      if (p->typ->comp == OPT::compOpenArray) {
        int64_t d = 0;
        while (p->class_ == OPT::ncIndex) {
          p = p->left;
          ++d;
        }
        p = NewOpNode(OPT::ncDyadic, OPT::opLen, p, NewIntConst(d), OPT::linttyp);
      } else if (p->typ->comp == OPT::compArray) {
        p = NewIntConst(p->typ->n);
      } else {
        p = UndefConst();
      }
      break;
    default:
      if (fctno > OPT::spSize && parno < 2) OPM::err(65);
      break;
  }
}

}  // namespace OPB
