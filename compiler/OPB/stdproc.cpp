// Standard procedures and functions: the parser hands over each actual
// parameter as it is parsed (StPar0, StPar1, StParN) and completes with StFct;
// the node built so far travels in par0. What each procedure takes is one row of
// kStdProcs.
#include <initializer_list>
#include <iterator>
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

bool IsIntConstNode(OPT::Node x) { return IsConst(x) && IsInt(FormOf(x)); }

bool Is(int f, std::initializer_list<int> forms) {
  for (int g : forms)
    if (f == g) return true;
  return false;
}

OPT::Node MinMaxOf(int fctno, OPT::Struct typ) {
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

OPT::Node SizeOf(OPT::Node x) {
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

// IF ~b THEN trap n END, simplified; nothing is left when b is constant TRUE.
void BuildAssert(OPT::Node& par0, OPT::Node trapLeft, OPT::Node trapRight) {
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

bool Transferable(int f) {
  return (f >= OPT::formByte && f <= OPT::formSet) || f == OPT::formPointer ||
         f == OPT::formProcType;
}

// The length of an open array dimension given to NEW.
void Length(OPT::Node x) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  else if (IsConst(x) && (x->conval->intval < 1 || x->conval->intval > OPM::MaxIndex))
    OPM::err(63);
}

// ---- first parameter --------------------------------------------------------
// Each checks the first parameter x of procedure fctno and starts the call's node.

void Halt(OPT::Node& x, int) {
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
void New(OPT::Node& x, int) {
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

void Abs(OPT::Node& x, int) { MOp(OPT::opAbs, x); }
void Cap(OPT::Node& x, int) { MOp(OPT::opCap, x); }
void Odd(OPT::Node& x, int) { MOp(OPT::opOdd, x); }
void Adr(OPT::Node& x, int) { MOp(OPT::opAdr, x); }
void CC(OPT::Node& x, int) { MOp(OPT::opCC, x); }

void Ord(OPT::Node& x, int) { ConvertBy(x, {{OPT::formChar, OPT::inttyp}}, OPT::inttyp); }

void Entier(OPT::Node& x, int) {
  ConvertBy(x, {{OPT::formReal, OPT::linttyp}, {OPT::formLongReal, OPT::linttyp}},
            OPT::linttyp);
}

void MinMax(OPT::Node& x, int fctno) {
  if (x->class_ != OPT::ncType) {
    OPM::err(110);
    x = UndefConst();
  } else {
    x = MinMaxOf(fctno, x->typ);
  }
}

void Chr(OPT::Node& x, int) {
  int f = FormOf(x);
  if (IsInt(f) || f == OPT::formUndef) {
    Convert(x, OPT::chartyp);
  } else {
    OPM::err(111);
    x->typ = OPT::chartyp;
  }
}

void Short(OPT::Node& x, int) {
  ConvertBy(x, {{OPT::formInt, OPT::sinttyp}, {OPT::formLongInt, OPT::inttyp},
                {OPT::formLongReal, OPT::realtyp}}, nullptr);
}

void Long(OPT::Node& x, int) {
  ConvertBy(x, {{OPT::formShortInt, OPT::inttyp}, {OPT::formInt, OPT::linttyp},
                {OPT::formReal, OPT::lrltyp}, {OPT::formChar, OPT::linttyp}}, nullptr);
}

void Size(OPT::Node& x, int) { x = SizeOf(x); }

void IncDec(OPT::Node& x, int) { Variable(x, IsInt(FormOf(x))); }

void InclExcl(OPT::Node& x, int) {
  if (NotVar(x)) {
    Fail(x, 112);
  } else if (FormOf(x) != OPT::formSet) {
    Fail(x, 111);
    x->typ = OPT::settyp;
  } else if (x->readonly) {
    OPM::err(76);
  }
}

void Len(OPT::Node& x, int) {
  if (!IsArray(x->typ)) Fail(x, 131);
}

void Copy(OPT::Node& x, int) {
  if (IsConst(x) && FormOf(x) == OPT::formChar) CharToString(x);
  if (!IsCharArray(x->typ) && !(IsConst(x) && FormOf(x) == OPT::formString)) Fail(x, 111);
}

void Ash(OPT::Node& x, int) {
  if (FormOf(x) == OPT::formLongInt) return;
  ConvertBy(x, {{OPT::formShortInt, OPT::linttyp}, {OPT::formInt, OPT::linttyp}},
            OPT::linttyp);
}

void LshRot(OPT::Node& x, int) {
  if (!Is(FormOf(x), {OPT::formByte, OPT::formChar, OPT::formShortInt, OPT::formInt,
                      OPT::formLongInt, OPT::formSet}))
    Fail(x, 111);
}

void FirstAddress(OPT::Node& x, int) { Address(x); }

// The register number of GETREG and PUTREG.
void Register(OPT::Node& x, int) {
  if (IsIntConstNode(x)) OPM::err(220);
  else Fail(x, 69);
}

void Val(OPT::Node& x, int) {
  if (x->class_ != OPT::ncType) Fail(x, 110);
  else if (Is(FormOf(x), {OPT::formUndef, OPT::formString, OPT::formNoType}) ||
           x->typ->comp == OPT::compOpenArray)
    OPM::err(111);
}

void SysNew(OPT::Node& x, int) {
  if (NotVar(x)) Fail(x, 112);
  else if (FormOf(x) != OPT::formPointer) Fail(x, 111);
}

void Assert(OPT::Node& x, int) {
  if (IsTypeOrProc(x)) {
    OPM::err(126);
    x = NewBoolConst(false);
  } else if (FormOf(x) != OPT::formBool) {
    Fail(x, 120);
    x = NewBoolConst(false);
  } else {
    MOp(OPS::symNot, x);
  }
}

// ---- second parameter ---------------------------------------------------------------
// Each takes the second parameter x of procedure fctno into the node p.

void New2(OPT::Node& p, OPT::Node x, int) {
  if (p->typ == OPT::undftyp) return;
  if (p->typ->comp != OPT::compOpenArray) {
    OPM::err(64);
    return;
  }
  Length(x);
  p->right = x;
  p->typ = p->typ->BaseTyp;
}

void IncDec2(OPT::Node& p, OPT::Node x, int fctno) {
  if (x->typ != p->typ && FormOf(p) != OPT::formUndef) {
    if (IsIntConstNode(x)) Convert(x, p->typ);
    else Fail(x, 111);
  }
  p = StatNode(fctno, p, x);
}

void InclExcl2(OPT::Node& p, OPT::Node x, int fctno) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  else if (IsConst(x) && (x->conval->intval < 0 || x->conval->intval > OPM::MaxSet))
    OPM::err(202);
  p = StatNode(fctno, p, x);
}

void Len2(OPT::Node& p, OPT::Node x, int) {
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

void Copy2(OPT::Node& p, OPT::Node x, int) {
  Variable(x, IsCharArray(x->typ));
  p = StatNode(OPT::spCopy, x, p);
}

void Ash2(OPT::Node& p, OPT::Node x, int) {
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

void LshRot2(OPT::Node& p, OPT::Node x, int fctno) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  p = NewOpNode(OPT::ncDyadic, fctno == OPT::spLsh ? OPT::opLsh : OPT::opRot, p, x, p->typ);
}

// GET and GETREG: x receives the value.
void Get2(OPT::Node& p, OPT::Node x, int fctno) {
  if (!Transferable(FormOf(x))) Fail(x, 111);
  else if (NotVar(x)) OPM::err(112);
  p = StatNode(fctno, x, p);
}

// PUT and PUTREG: x is the value.
void Put2(OPT::Node& p, OPT::Node x, int fctno) {
  if (!Transferable(FormOf(x))) Fail(x, 111);
  p = StatNode(fctno, p, x);
}

void Bit2(OPT::Node& p, OPT::Node x, int) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  p = NewOpNode(OPT::ncDyadic, OPT::opBit, p, x, OPT::booltyp);
}

void Val2(OPT::Node& p, OPT::Node x, int) {
  if (IsTypeOrProc(x) || Is(FormOf(x), {OPT::formString, OPT::formNoType}) ||
      x->typ->comp == OPT::compOpenArray)
    OPM::err(126);
  p = NewOpNode(OPT::ncMonadic, OPT::opVal, x, nullptr, p->typ);
}

void SysNew2(OPT::Node& p, OPT::Node x, int) {
  if (!IsInt(FormOf(x))) Fail(x, 111);
  p = StatNode(OPT::spSysNew, p, x);
}

// The destination address; the length follows as the third parameter.
void Move2(OPT::Node& p, OPT::Node x, int) {
  Address(x);
  p->link = x;
}

void Assert2(OPT::Node& p, OPT::Node x, int) {
  if (!IsIntConstNode(x)) Fail(x, 69);
  else if (x->conval->intval < 0 || x->conval->intval > 255) OPM::err(218);
  BuildAssert(p, x, x);
}

// ---- the table ------------------------------------------------------------------------

using FirstPar = void (*)(OPT::Node& x, int fctno);
using SecondPar = void (*)(OPT::Node& p, OPT::Node x, int fctno);

// One row a standard procedure, in procedure-number order:
//   proper    a statement: its node ends with notyp, also after an error
//   typeArg   its first parameter may be a type (else a type or procedure is 126)
//   minPars   fewer parameters are error 65
//   first     checks the first parameter and starts the node
//   second    takes the second parameter; nullptr: it has none (64)
// Further parameters (NEW's lengths, MOVE's length) are StParN's.
struct StdProc {
  int fctno;
  bool proper, typeArg;
  int minPars;
  FirstPar first;
  SecondPar second;
};

constexpr StdProc kStdProcs[] = {
    // procedure     proper typeArg min first         second
    {OPT::spHalt,    true,  false,  1,  Halt,         nullptr},
    {OPT::spNew,     true,  false,  1,  New,          New2},
    {OPT::spAbs,     false, false,  1,  Abs,          nullptr},
    {OPT::spCap,     false, false,  1,  Cap,          nullptr},
    {OPT::spOrd,     false, false,  1,  Ord,          nullptr},
    {OPT::spEntier,  false, false,  1,  Entier,       nullptr},
    {OPT::spOdd,     false, false,  1,  Odd,          nullptr},
    {OPT::spMin,     false, true,   1,  MinMax,       nullptr},
    {OPT::spMax,     false, true,   1,  MinMax,       nullptr},
    {OPT::spChr,     false, false,  1,  Chr,          nullptr},
    {OPT::spShort,   false, false,  1,  Short,        nullptr},
    {OPT::spLong,    false, false,  1,  Long,         nullptr},
    {OPT::spSize,    false, true,   1,  Size,         nullptr},
    {OPT::spInc,     true,  false,  1,  IncDec,       IncDec2},
    {OPT::spDec,     true,  false,  1,  IncDec,       IncDec2},
    {OPT::spIncl,    true,  false,  2,  InclExcl,     InclExcl2},
    {OPT::spExcl,    true,  false,  2,  InclExcl,     InclExcl2},
    {OPT::spLen,     false, false,  1,  Len,          Len2},
    {OPT::spCopy,    true,  false,  2,  Copy,         Copy2},
    {OPT::spAsh,     false, false,  2,  Ash,          Ash2},
    {OPT::spAdr,     false, false,  1,  Adr,          nullptr},
    {OPT::spCC,      false, false,  1,  CC,           nullptr},
    {OPT::spLsh,     false, false,  2,  LshRot,       LshRot2},
    {OPT::spRot,     false, false,  2,  LshRot,       LshRot2},
    {OPT::spGet,     true,  false,  2,  FirstAddress, Get2},
    {OPT::spPut,     true,  false,  2,  FirstAddress, Put2},
    {OPT::spGetReg,  true,  false,  2,  Register,     Get2},
    {OPT::spPutReg,  true,  false,  2,  Register,     Put2},
    {OPT::spBit,     false, false,  2,  FirstAddress, Bit2},
    {OPT::spVal,     false, true,   2,  Val,          Val2},
    {OPT::spSysNew,  true,  false,  2,  SysNew,       SysNew2},
    {OPT::spMove,    true,  false,  3,  FirstAddress, Move2},
    {OPT::spAssert,  true,  false,  1,  Assert,       Assert2},
};

constexpr bool InNumberOrder() {
  for (size_t i = 0; i < std::size(kStdProcs); ++i)
    if (kStdProcs[i].fctno != static_cast<int>(i)) return false;
  return true;
}
static_assert(InNumberOrder(), "kStdProcs is indexed by procedure number");

// nullptr for a number no standard procedure has.
const StdProc* Find(int fctno) {
  if (fctno < 0 || fctno >= static_cast<int>(std::size(kStdProcs))) return nullptr;
  return &kStdProcs[fctno];
}

}  // namespace

void StPar0(OPT::Node& par0, int fctno) {
  const StdProc* sp = Find(fctno);
  bool typeArg = sp != nullptr && sp->typeArg;
  if (!typeArg && fctno != OPT::spAssert && IsTypeOrProc(par0)) {
    OPM::err(126);
    par0 = UndefConst();
  }
  if (sp == nullptr) InternalError();
  sp->first(par0, fctno);
}

void StPar1(OPT::Node& par0, OPT::Node x, int fctno) {
  if (fctno != OPT::spVal && IsTypeOrProc(x)) {
    OPM::err(126);
    x = UndefConst();
  }
  const StdProc* sp = Find(fctno);
  if (sp == nullptr || sp->second == nullptr) OPM::err(64);
  else sp->second(par0, x, fctno);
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

namespace {

// Too few parameters are reported; NEW, INC, DEC and LEN finish what their last
// parameter left open, ASSERT without a trap number gets 0.
void Complete(OPT::Node& p, const StdProc& sp, int parno) {
  if (parno < sp.minPars) {
    OPM::err(65);
    return;
  }
  switch (sp.fctno) {
    case OPT::spAssert:
      if (parno == 1) BuildAssert(p, nullptr, NewIntConst(0));
      break;
    case OPT::spNew:
      if (p->typ != OPT::notyp) {
        if (p->typ->comp == OPT::compOpenArray) OPM::err(65);
        p->typ = OPT::notyp;
      }
      break;
    case OPT::spInc:
    case OPT::spDec:
      if (parno == 1) p = StatNode(sp.fctno, p, Typed(NewIntConst(1), p->typ));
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
      break;
  }
}

}  // namespace

// A proper procedure stays a statement for the parser even after an error.
void StFct(OPT::Node& par0, int fctno, int parno) {
  const StdProc* sp = Find(fctno);
  if (sp == nullptr) InternalError();
  Complete(par0, *sp, parno);
  if (par0 != nullptr && sp->proper) par0->typ = OPT::notyp;
}

}  // namespace OPB
