// Set constructors and membership. Set constants hold the elements 0..MaxSet.
#include "OPB/arith.h"
#include "OPB/builder.h"

namespace OPB {

// A set constant has 64 bits; a larger MaxSet from a parameter file is cut there.
static bool InSetRange(int64_t k) { return k >= 0 && k <= OPM::MaxSet && k <= 63; }

// Checks a constant element; false (after error 202) when it lies outside.
static bool CheckElement(OPT::Node x) {
  // A variable element passes, since its value is not known here.
  if (!IsConst(x) || InSetRange(x->conval->intval)) return true;
  OPM::err(202);
  return false;
}

// {lo..hi} with 0 <= lo <= hi <= MaxSet.
static uint64_t Elements(int64_t lo, int64_t hi) {
  // Both shift counts must lie in 0..63, which callers ensure with CheckElement. For {2..4}, upto
  // is 1FH, and clearing the bits below 2 leaves 1CH.
  uint64_t upto = ~uint64_t{0} >> (63 - hi);
  return upto & (~uint64_t{0} << lo);
}

static bool IntOrUndef(OPT::Node x) {
  return IsInt(FormOf(x)) || FormOf(x) == OPT::formUndef;
}

void SetElem(OPT::Node& x) {
  if (IsTypeOrProc(x)) {
    OPM::err(126);
  } else if (!IntOrUndef(x)) {
    OPM::err(93);
  } else if (IsConst(x)) {
    bool ok = CheckElement(x);
    // A single element k is the range k..k; a bad one gives the empty set.
    x->conval->setval = ok ? Elements(x->conval->intval, x->conval->intval) : 0;
    x->obj = nullptr;
  } else {
    Convert(x, OPT::settyp);
  }
  x->typ = OPT::settyp;
}

void SetRange(OPT::Node& x, OPT::Node y) {
  if (IsTypeOrProc(x) || IsTypeOrProc(y)) {
    OPM::err(126);
  } else if (!IntOrUndef(x) || !IntOrUndef(y)) {
    OPM::err(93);
  } else {
    bool ok = CheckElement(x);
    // CheckElement stands first so that y is checked even when x has failed, and both errors are
    // reported.
    ok = CheckElement(y) && ok;
    if (IsConst(x) && IsConst(y)) {
      int64_t k = x->conval->intval, l = y->conval->intval;
      if (!ok) {
        x->conval->setval = 0;
      } else if (k <= l) {
        x->conval->setval = Elements(k, l);
      } else {
        // Reversed bounds are exchanged after the error, so {5..2} goes on as {2..5}.
        OPM::err(201);
        x->conval->setval = Elements(l, k);
      }
      x->obj = nullptr;
    } else {
      // One variable bound is enough to leave the range to a node.
      BindNodes(OPT::ncRange, OPT::settyp, x, y);
    }
  }
  x->typ = OPT::settyp;
}

void In(OPT::Node& x, OPT::Node y) {
  if (IsTypeOrProc(x) || IsTypeOrProc(y)) {
    OPM::err(126);
  } else if (!IntOrUndef(x) || (FormOf(y) != OPT::formSet && FormOf(y) != OPT::formUndef)) {
    // This test must precede the folding below, whose shift count is only valid for an element in
    // range.
    OPM::err(92);
  } else if (IsConst(x) && !CheckElement(x)) {
    // After 202 a constant set gives FALSE, while a variable one still gets its node.
    if (IsConst(y)) x->conval->intval = 0;
    else x = NewOpNode(OPT::ncDyadic, OPS::symIn, x, y, OPT::booltyp);
  } else if (IsConst(x) && IsConst(y) && FormOf(y) == OPT::formSet) {
    // Element k is bit k: 3 IN {1, 3} shifts 0AH right by 3 and yields 1.
    x->conval->intval = (y->conval->setval >> x->conval->intval) & 1;
    x->obj = nullptr;
  } else {
    x = NewOpNode(OPT::ncDyadic, OPS::symIn, x, y, OPT::booltyp);
  }
  x->typ = OPT::booltyp;
}

}  // namespace OPB
