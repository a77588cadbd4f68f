// Constant folding of dyadic operators: both operands are constants and the
// result replaces x's value.
#include <cmath>
#include <cstring>

#include "OPB/arith.h"
#include "OPB/builder.h"

namespace OPB {

namespace {

// The largest real a folded operation may produce before the final range check:
// the double with bit pattern 7FEFFFFFCCCCCCD3H, just below the largest double.
constexpr double RMAX = 1.79769296342094E308;

// The integer must be read before intval is set to -1, the value real constants carry there.
void ToReal(OPT::Node x, OPT::Struct typ) {
  x->typ = typ;
  x->conval->realval = static_cast<double>(x->conval->intval);
  x->conval->intval = -1;
}

// Brings y's constant to x's type or x's to y's (f = x's form, g = y's, f != g).
void Harmonise(OPT::Node x, OPT::Node y) {
  int f = FormOf(x), g = FormOf(y);
  if (f == OPT::formUndef || g == OPT::formUndef) {
    // ConstOp reads x's form again after this call, so the undefined type steers the folding that
    // follows.
    x->typ = OPT::undftyp;  // already reported: the result is undefined too
    return;
  }
  bool ok = true;
  switch (f) {
    case OPT::formChar:
      if (g == OPT::formString) CharToString(x);
      else ok = false;
      break;
    case OPT::formShortInt:
    case OPT::formInt:
    case OPT::formLongInt:
      if (IsInt(g)) {
        // Only the type changes, since integer constants of all three sizes share intval. The
        // comparison relies on form numbers that grow with the size.
        if (g > f) x->typ = y->typ;
        else y->typ = x->typ;
      } else if (IsReal(g)) {
        ToReal(x, y->typ);
      } else {
        ok = false;
      }
      break;
    case OPT::formReal:
    case OPT::formLongReal:
      if (IsInt(g)) ToReal(y, x->typ);
      else if (IsReal(g)) (g > f ? x : y)->typ = OPT::lrltyp;
      else ok = false;
      break;
    case OPT::formString:
      if (g == OPT::formChar) CharToString(y);
      else ok = false;
      break;
    case OPT::formNil:
    case OPT::formPointer:
    case OPT::formProcType:
      CheckReference(x, y);
      break;
    default:
      ok = false;
      break;
  }
  if (!ok) {
    // go on with equal values, so nothing else is reported
    OPM::err(100);
    // 2 + TRUE reports 100 and then goes on as 2 + 2.
    y->typ = x->typ;
    *y->conval = *x->conval;
  }
}

// -1, 0, 1 for less, equal, greater; equality-only forms give 0 or 1.
int ConstCmp(OPT::Node x, OPT::Node y) {
  // Both operands must have the same form by now, because only x's form selects the field to
  // compare.
  OPT::Const a = x->conval, b = y->conval;
  switch (FormOf(x)) {
    case OPT::formUndef:
      return 0;
    case OPT::formByte:
    case OPT::formChar:
    case OPT::formShortInt:
    case OPT::formInt:
    case OPT::formLongInt:
      // The values are compared, not subtracted, as a difference could overflow.
      return a->intval < b->intval ? -1 : a->intval > b->intval ? 1 : 0;
    case OPT::formReal:
    case OPT::formLongReal:
      return a->realval < b->realval ? -1 : a->realval > b->realval ? 1 : 0;
    case OPT::formBool:
    case OPT::formNil:
    case OPT::formPointer:
    case OPT::formProcType:
      return a->intval == b->intval ? 0 : 1;
    case OPT::formSet:
      return a->setval == b->setval ? 0 : 1;
    case OPT::formString: {
      static const char empty[1] = {0};
      // Characters compare as unsigned, so codes from 80X upward sort after the lower ones. A
      // missing text counts as the empty string.
      const unsigned char* s = reinterpret_cast<const unsigned char*>(a->ext ? a->ext : empty);
      const unsigned char* t = reinterpret_cast<const unsigned char*>(b->ext ? b->ext : empty);
      // The scan stops at the first difference, at a shared 0X or at the last buffer position.
      // "ab" against "abc" stops at index 2, where 0X < 'c' gives -1.
      size_t i = 0;
      while (i < OPT::ExtLen - 1 && s[i] == t[i] && s[i] != 0) ++i;
      return s[i] < t[i] ? -1 : s[i] > t[i] ? 1 : 0;
    }
    default:
      InternalError();
  }
}

bool Relation(int op, int cmp) {
  // Forms that yield only 0 or 1 have a meaningful answer just for equality; FoldRelation reports
  // 108 for the ordered operators on them.
  switch (op) {
    case OPS::symEql: return cmp == 0;
    case OPS::symNeq: return cmp != 0;
    case OPS::symLss: return cmp < 0;
    case OPS::symLeq: return cmp <= 0;
    case OPS::symGtr: return cmp > 0;
    default: return cmp >= 0;  // symGeq
  }
}

void SetBool(OPT::Node x, bool b) {
  x->typ = OPT::booltyp;
  x->conval->intval = b ? 1 : 0;
}

// An integer result is stored and re-typed; on overflow the operands stay.
void IntResult(OPT::Node x, bool ok, int64_t r, int errNo) {
  if (!ok) {
    OPM::err(errNo);
    return;
  }
  x->conval->intval = r;
  // The type follows the value, not the operands: a sum of two SHORTINTs may become INTEGER, and a
  // small difference of two LONGINTs shrinks.
  SetIntType(x);
}

void RealResult(OPT::Node x, int f, bool ok, double r, int errNo) {
  // The caller has computed r already, even when it is out of range; ok decides whether it is
  // used. CheckRealType then applies the limit of form f, which is tighter for REAL.
  if (!ok) {
    OPM::err(errNo);
    return;
  }
  x->conval->realval = r;
  CheckRealType(f, errNo, x->conval);
}

void FoldTimes(OPT::Node x, OPT::Node y, int f) {
  OPT::Const a = x->conval, b = y->conval;
  int64_t r = 0;
  if (IsInt(f)) {
    // The call stands in its own statement because it fills r. Inside the argument list of
    // IntResult, r could be read before it is set.
    bool ok = ConstMul(a->intval, b->intval, r);
    IntResult(x, ok, r, 204);
  } else if (IsReal(f)) {
    // The product is tested by division, so the test cannot overflow: with b = 2.0, a may reach
    // RMAX / 2. A factor of at most 1 cannot enlarge a, and testing it first also keeps zero out
    // of the division.
    double ay = std::fabs(b->realval);
    RealResult(x, f, ay <= 1.0 || std::fabs(a->realval) <= RMAX / ay,
               a->realval * b->realval, 204);
  } else if (f == OPT::formSet) {
    a->setval &= b->setval;
  } else if (f != OPT::formUndef) {
    OPM::err(101);
  }
}

// A zero divisor is an error for reals too: 0.0 / 0.0 would fold to a NaN.
void FoldSlash(OPT::Node x, OPT::Node y, int f) {
  OPT::Const a = x->conval, b = y->conval;
  if (IsInt(f)) {
    // The quotient of two integers is REAL, and after a zero divisor too, where 1.0 stands in as
    // the value.
    x->typ = OPT::realtyp;
    if (b->intval == 0) {
      OPM::err(205);
      a->realval = 1.0;
      a->intval = -1;
      return;
    }
    // Both operands are rounded to single precision before dividing, so 16777217 / 1 gives
    // 16777216.0.
    float q = static_cast<float>(a->intval) / static_cast<float>(b->intval);
    a->realval = q;
    CheckRealType(OPT::formReal, 205, a);
  } else if (IsReal(f)) {
    // The mirror image of the test in FoldTimes: only a divisor below 1 can enlarge a, and then ay
    // * RMAX stays in range. With b = 0.5, a may reach RMAX / 2.
    double ay = std::fabs(b->realval);
    if (ay == 0.0) {
      OPM::err(205);
      return;
    }
    RealResult(x, f, ay >= 1.0 || std::fabs(a->realval) <= ay * RMAX,
               a->realval / b->realval, 205);
  } else if (f == OPT::formSet) {
    a->setval ^= b->setval;
  } else if (f != OPT::formUndef) {
    OPM::err(102);
  }
}

void FoldDivMod(int op, OPT::Node x, OPT::Node y, int f) {
  OPT::Const a = x->conval, b = y->conval;
  if (!IsInt(f)) {
    if (f != OPT::formUndef) OPM::err(op == OPS::symDiv ? 103 : 104);
    return;
  }
  if (b->intval == 0) {
    OPM::err(205);
    return;
  }
  int64_t r = 0;
  if (op == OPS::symDiv) {
    bool ok = ConstDiv(a->intval, b->intval, r);
    IntResult(x, ok, r, 203);
  } else {
    // ConstMod has no failure flag, so ok is true and the error number 0 is not used.
    IntResult(x, true, ConstMod(a->intval, b->intval), 0);
  }
}

void FoldPlusMinus(int op, OPT::Node x, OPT::Node y, int f) {
  OPT::Const a = x->conval, b = y->conval;
  bool plus = op == OPS::symPlus;
  int64_t r = 0;
  if (IsInt(f)) {
    bool ok = plus ? ConstAdd(a->intval, b->intval, r) : ConstSub(a->intval, b->intval, r);
    IntResult(x, ok, r, plus ? 206 : 207);
  } else if (IsReal(f)) {
    double u = a->realval, v = b->realval;
    // Only the bound that v pushes towards is tested, rearranged so that the test itself stays in
    // range. For u = 1.0 and v = RMAX, RMAX - v is 0 and the sum is refused with 206.
    bool ok = plus ? (v >= 0 ? u <= RMAX - v : u >= -RMAX - v)
                   : (v >= 0 ? u >= v - RMAX : u <= v + RMAX);
    RealResult(x, f, ok, plus ? u + v : u - v, plus ? 206 : 207);
  } else if (f == OPT::formSet) {
    // On sets plus is union and minus is difference.
    if (plus) a->setval |= b->setval;
    else a->setval &= ~b->setval;
  } else if (f != OPT::formUndef) {
    OPM::err(plus ? 105 : 106);
  }
}

void FoldBool(int op, OPT::Node x, OPT::Node y, int f) {
  if (f != OPT::formBool) {
    OPM::err(op == OPS::symAnd ? 94 : 95);
    return;
  }
  // Both values are known, so the order of evaluation does not matter here. Harmonise has brought
  // y to x's form.
  bool a = x->conval->intval != 0, b = y->conval->intval != 0;
  SetBool(x, op == OPS::symAnd ? (a && b) : (a || b));
}

void FoldRelation(int op, OPT::Node x, OPT::Node y, int f) {
  bool ordered = op != OPS::symEql && op != OPS::symNeq;
  if (ordered && (f == OPT::formBool || f == OPT::formSet || f == OPT::formNil ||
                  f == OPT::formPointer || f == OPT::formProcType)) {
    // Folding goes on after the error, so the result is a BOOLEAN constant in every case.
    OPM::err(108);
  }
  SetBool(x, Relation(op, ConstCmp(x, y)));
}

}  // namespace

void ConstOp(int op, OPT::Node x, OPT::Node y) {
  // Forms are compared, not type pointers, since Harmonise expects two different forms. f is read
  // afterwards because x may have changed.
  if (FormOf(x) != FormOf(y)) Harmonise(x, y);
  int f = FormOf(x);
  switch (op) {
    case OPS::symTimes: FoldTimes(x, y, f); break;
    case OPS::symSlash: FoldSlash(x, y, f); break;
    case OPS::symDiv:
    case OPS::symMod: FoldDivMod(op, x, y, f); break;
    case OPS::symAnd:
    case OPS::symOr: FoldBool(op, x, y, f); break;
    case OPS::symPlus:
    case OPS::symMinus: FoldPlusMinus(op, x, y, f); break;
    case OPS::symEql: case OPS::symNeq: case OPS::symLss:
    case OPS::symLeq: case OPS::symGtr: case OPS::symGeq:
      FoldRelation(op, x, y, f);
      break;
    default:
      InternalError();
  }
  // The folded value no longer belongs to the named constant x may have come from.
  x->obj = nullptr;
}

}  // namespace OPB
