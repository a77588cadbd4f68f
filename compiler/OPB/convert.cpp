// Conversions between basic types, and the compatibility of two pointers or
// other references.
#include <cmath>
#include <utility>

#include "OPB/builder.h"

namespace OPB {

// Real to integer: the value must lie in LONGINT's range, then it is floored.
static void RealToInt(OPT::Node x) {
  double r = x->conval->realval;
  double lo = static_cast<double>(OPM::MinLInt);   // -2^(n-1), exact
  double hi = -lo;                                 // 2^(n-1): first value too large
  if (!(r >= lo && r < hi)) {
    OPM::err(203);
    r = 1.0;
  }
  x->conval->intval = static_cast<int64_t>(std::floor(r));
  x->conval->realval = 0.0;
  SetIntType(x);
}

static void ConvertConst(OPT::Node x, OPT::Struct typ) {
  int f = FormOf(x), g = typ->form;
  OPT::Const c = x->conval;
  if (IsInt(f)) {
    if (IsInt(g)) {
      if (g < f) {
        SetIntType(x);
        if (g < FormOf(x)) {
          OPM::err(203);
          c->intval = 1;
        }
      }
    } else if (IsReal(g)) {
      c->realval = static_cast<double>(c->intval);
      c->intval = -1;
    } else if (c->intval < 0 || c->intval > 255) {
      OPM::err(220);
    }
  } else if (IsReal(f)) {
    if (IsReal(g)) CheckRealType(g, 203, c);
    else RealToInt(x);
  }
  x->obj = nullptr;
}

// An existing conversion of LONGREAL to REAL rounds: what follows must see the
// rounded value (ENTIER(SHORT(lr)) is not ENTIER(lr)), so it is never merged.
static bool Rounds(OPT::Node conv) {
  return FormOf(conv) == OPT::formReal && FormOf(conv->left) == OPT::formLongReal;
}

void Convert(OPT::Node& x, OPT::Struct typ) {
  int f = FormOf(x), g = typ->form;
  if (IsConst(x)) {
    ConvertConst(x, typ);
  } else if (x->class_ == OPT::ncMonadic && x->subcl == OPT::opConv && !Rounds(x) &&
             (FormOf(x->left) < f || f > g)) {
    // an existing widening, or a narrowing now: one conversion says it all
    if (x->left->typ == typ) x = x->left;
  } else {
    x = NewOpNode(OPT::ncMonadic, OPT::opConv, x, nullptr, typ);
  }
  x->typ = typ;
}

void CheckPtr(OPT::Node x, OPT::Node y) {
  int g = FormOf(y);
  if (g == OPT::formPointer) {
    OPT::Struct p1 = x->typ->BaseTyp, p2 = y->typ->BaseTyp;
    if (p1 != nullptr && p2 != nullptr && p1->comp == OPT::compRecord &&
        p2->comp == OPT::compRecord) {
      if (p1->extlev < p2->extlev) std::swap(p1, p2);
      if (!Extends(p1, p2)) OPM::err(100);
    } else {
      OPM::err(100);
    }
  } else if (g != OPT::formNil) {
    OPM::err(100);
  }
}

void CheckReference(OPT::Node x, OPT::Node y) {
  int f = FormOf(x), g = FormOf(y);
  if (f == OPT::formPointer) {
    CheckPtr(x, y);
  } else if (f == OPT::formNil) {
    if (g != OPT::formPointer && g != OPT::formProcType) OPM::err(100);
  } else if (g != OPT::formNil) {
    OPM::err(100);
  }
}

}  // namespace OPB
