// Dyadic operators on at least one non-constant operand: the common type of the
// operands, the operand rules per operator, and the simplifications.
#include "OPB/builder.h"

namespace OPB {

namespace {

// Converts one operand so both have one type (f = x's form, g = y's form).
void Harmonise(OPT::Node& x, OPT::Node& y) {
  // Op calls this only when the type pointers differ. The forms are read once, before a conversion
  // can change them. After error 100 the operator's own rule still runs on x's form.
  int f = FormOf(x), g = FormOf(y);
  if (f == OPT::formUndef || g == OPT::formUndef) return;  // already reported
  switch (f) {
    case OPT::formChar:
      // g is not tested here: a constant beside an unsuitable y is turned down later by the
      // operator, so 'a' + i arrives in PlusMinus as a string and gets 105.
      if (IsConst(x)) CharToString(x);
      else OPM::err(100);
      break;
    case OPT::formShortInt:
      if (IsNumeric(g)) Convert(x, y->typ);
      else OPM::err(100);
      break;
    case OPT::formInt:
      // The narrower operand is widened: y when it is SHORTINT, otherwise x goes to y's type.
      if (g == OPT::formShortInt) Convert(y, OPT::inttyp);
      else if (IsNumeric(g)) Convert(x, y->typ);
      else OPM::err(100);
      break;
    case OPT::formLongInt:
      // An integer beside a real takes the real's type, even LONGINT beside REAL.
      if (IsInt(g)) Convert(y, OPT::linttyp);
      else if (IsReal(g)) Convert(x, y->typ);
      else OPM::err(100);
      break;
    case OPT::formReal:
      if (IsInt(g)) Convert(y, OPT::realtyp);
      else if (IsReal(g)) Convert(x, y->typ);
      else OPM::err(100);
      break;
    case OPT::formLongReal:
      if (IsNumeric(g)) Convert(y, OPT::lrltyp);
      else OPM::err(100);
      break;
    case OPT::formString:
      break;  // the relations compare strings with character arrays
    case OPT::formNil:
    case OPT::formPointer:
    case OPT::formProcType:
      CheckReference(x, y);
      break;
    case OPT::formComp:
      // Records end here; arrays pass, and Relation accepts them if Strings finds two character
      // sequences.
      if (x->typ->comp == OPT::compRecord) OPM::err(100);
      break;
    default:
      OPM::err(100);
      break;
  }
}

bool IsCharSeq(OPT::Node x) {
  return IsCharArray(x->typ) || (IsConst(x) && FormOf(x) == OPT::formString);
}

// Both operands character sequences (a CHAR constant beside one becomes a string);
// a comparison with "" becomes one of the first character with 0X.
bool Strings(OPT::Node& x, OPT::Node& y) {
  // At most one of these two conversions applies, since each needs the other operand to be a
  // sequence already.
  if (IsCharSeq(x) && IsConst(y) && FormOf(y) == OPT::formChar) CharToString(y);
  if (IsCharSeq(y) && IsConst(x) && FormOf(x) == OPT::formChar) CharToString(x);
  if (!IsCharSeq(x) || !IsCharSeq(y)) return false;
  // Each side keeps its place so that the relation keeps its direction: "" < s becomes 0X < s[0].
  // Two empty constants do not meet here, because Op folds constant pairs first.
  if (IsEmptyString(x)) {
    x = NewNulChar();
    Index(y, NewIntConst(0));
  } else if (IsEmptyString(y)) {
    y = NewNulChar();
    Index(x, NewIntConst(0));
  }
  return true;
}

bool IsIntConst(OPT::Node x, int64_t v) {
  // The form is tested before the value because real and string constants hold -1 in intval.
  return IsConst(x) && IsInt(FormOf(x)) && x->conval->intval == v;
}

bool IsBoolConst(OPT::Node x, bool v) {
  return IsConst(x) && FormOf(x) == OPT::formBool && (x->conval->intval != 0) == v;
}

// A positive power of two 2^k with k >= kmin; k in exp.
bool IsPowerOfTwo(OPT::Node x, int kmin) {
  // log strips the factors of two and leaves their count in the shared exp: 8 gives 1 with exp =
  // 3, 12 gives 3 and fails. Zero and negative values come back unchanged and fail too. exp must
  // be read after log has run and before its next call.
  return IsConst(x) && IsInt(FormOf(x)) && log(x->conval->intval) == 1 && exp >= kmin;
}

OPT::Node Dyadic(int op, OPT::Node x, OPT::Node y, OPT::Struct typ) {
  return NewOpNode(OPT::ncDyadic, op, x, y, typ);
}

void Times(OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  // An undefined form passes without a message, as its error was reported earlier, and still gets
  // a node.
  if (!IsNumeric(f) && f != OPT::formSet && f != OPT::formUndef) {
    OPM::err(101);
    x = Dyadic(OPS::symTimes, x, y, OPT::undftyp);
    return;
  }
  if (IsInt(f)) {
    if (IsIntConst(x, 1)) { x = y; return; }
    if (IsIntConst(y, 1)) return;
    if (IsIntConst(x, 0)) return;
    if (IsIntConst(y, 0)) { x = y; return; }
    // 8 * i becomes i ASH 3. The minimum exponent is 1 because a factor of 1 was dealt with above.
    if (IsPowerOfTwo(x, 1)) { x = Dyadic(OPT::opAsh, y, NewIntConst(exp), typ); return; }
    if (IsPowerOfTwo(y, 1)) { x = Dyadic(OPT::opAsh, x, NewIntConst(exp), typ); return; }
  }
  x = Dyadic(OPS::symTimes, x, y, typ);
}

void Slash(OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  if (IsInt(f)) {
    // The zero test must come before the conversions, since IsIntConst accepts integer forms only.
    if (IsIntConst(y, 0)) OPM::err(205);
    Convert(x, OPT::realtyp);
    Convert(y, OPT::realtyp);
    // typ was taken before the operands were converted, so it has to follow them to REAL.
    typ = OPT::realtyp;
  } else if (IsReal(f)) {
    if (IsConst(y) && y->conval->realval == 0.0) OPM::err(205);
  } else if (f != OPT::formSet && f != OPT::formUndef) {
    OPM::err(102);
    typ = OPT::undftyp;
  }
  x = Dyadic(OPS::symSlash, x, y, typ);
}

void Div(OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  if (!IsInt(f) && f != OPT::formUndef) {
    OPM::err(103);
    x = Dyadic(OPS::symDiv, x, y, OPT::undftyp);
    return;
  }
  if (IsInt(f)) {
    // After 205 control falls through and the DIV node is still built. A power of two becomes a
    // shift to the right, so x DIV 8 is x ASH -3, which rounds down as DIV does: -9 gives -2.
    if (IsIntConst(y, 0)) OPM::err(205);
    else if (IsIntConst(y, 1)) return;
    else if (IsPowerOfTwo(y, 1)) { x = Dyadic(OPT::opAsh, x, NewIntConst(-exp), typ); return; }
  }
  x = Dyadic(OPS::symDiv, x, y, typ);
}

void Mod(OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  if (!IsInt(f) && f != OPT::formUndef) {
    OPM::err(104);
    x = Dyadic(OPS::symMod, x, y, OPT::undftyp);
    return;
  }
  if (IsInt(f)) {
    if (IsIntConst(y, 0)) {
      OPM::err(205);
    } else if (IsPowerOfTwo(y, 0)) {
      y->conval->intval = -y->conval->intval;  // -2^k: the bits from k upward
      // The node no longer holds the value of the constant it was named after. The value is
      // changed in place, which leaves a declared constant alone because NewLeaf copies it.
      y->obj = nullptr;
      x = Dyadic(OPT::opMask, x, y, typ);
      return;
    }
  }
  x = Dyadic(OPS::symMod, x, y, typ);
}

// & and OR: with a constant left operand the right one is not evaluated.
void AndOr(int op, OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  bool isAnd = op == OPS::symAnd;
  if (f != OPT::formBool && f != OPT::formUndef) {
    OPM::err(isAnd ? 94 : 95);
    x->typ = OPT::undftyp;
    return;
  }
  // isAnd is also the neutral value: TRUE & y and FALSE OR y are both y.
  if (IsBoolConst(x, isAnd)) { x = y; return; }
  // The opposite value decides the result alone: FALSE & y is FALSE, TRUE OR y is TRUE.
  if (IsBoolConst(x, !isAnd)) return;
  if (IsBoolConst(y, isAnd)) return;
  // x & FALSE and x OR TRUE keep their node, because the left operand still has to be evaluated.
  x = Dyadic(op, x, y, typ);
}

void PlusMinus(int op, OPT::Node& x, OPT::Node y, OPT::Struct typ, int f) {
  bool plus = op == OPS::symPlus;
  if (!IsNumeric(f) && f != OPT::formSet && f != OPT::formUndef) {
    OPM::err(plus ? 105 : 106);
    x = Dyadic(op, x, y, OPT::undftyp);
    return;
  }
  if (IsInt(f)) {
    // Zero on the right can go for both operators, on the left only for plus: 0 - y still needs
    // the subtraction.
    if (IsIntConst(y, 0)) return;
    if (plus && IsIntConst(x, 0)) { x = y; return; }
  }
  x = Dyadic(op, x, y, typ);
}

bool ComparableForEquality(int f) {
  // Strings and arrays are absent on purpose, so that Relation hands them to Strings.
  return f == OPT::formUndef || f == OPT::formByte || f == OPT::formBool ||
         f == OPT::formChar || IsNumeric(f) || f == OPT::formSet || f == OPT::formNil ||
         f == OPT::formPointer || f == OPT::formProcType;
}

bool Ordered(int f) { return f == OPT::formUndef || f == OPT::formChar || IsNumeric(f); }

void Relation(int op, OPT::Node& x, OPT::Node y, int f) {
  bool equality = op == OPS::symEql || op == OPS::symNeq;
  // Strings runs only when the form is not accepted, and it may rewrite both operands. The node
  // must therefore be built after it, from the changed x and y.
  bool ok = (equality ? ComparableForEquality(f) : Ordered(f)) || Strings(x, y);
  if (!ok) OPM::err(equality ? 107 : 108);
  x = Dyadic(op, x, y, ok ? OPT::booltyp : OPT::undftyp);
}

}  // namespace

void Op(int op, OPT::Node& x, OPT::Node y) {
  if (IsTypeOrProc(x) || IsTypeOrProc(y)) {
    OPM::err(126);
    return;
  }
  // Constant pairs leave here, so the functions above can count on at least one operand that is
  // not constant.
  if (IsConst(x) && IsConst(y)) {
    ConstOp(op, x, y);
    x->obj = nullptr;
    return;
  }
  if (x->typ != y->typ) Harmonise(x, y);
  // Type and form are read after Harmonise, which may have converted x.
  OPT::Struct typ = x->typ;
  int f = typ->form;
  switch (op) {
    case OPS::symTimes: Times(x, y, typ, f); break;
    case OPS::symSlash: Slash(x, y, typ, f); break;
    case OPS::symDiv: Div(x, y, typ, f); break;
    case OPS::symMod: Mod(x, y, typ, f); break;
    case OPS::symAnd:
    case OPS::symOr: AndOr(op, x, y, typ, f); break;
    case OPS::symPlus:
    case OPS::symMinus: PlusMinus(op, x, y, typ, f); break;
    case OPS::symEql: case OPS::symNeq: case OPS::symLss:
    case OPS::symLeq: case OPS::symGtr: case OPS::symGeq:
      Relation(op, x, y, f);
      break;
    default:
      InternalError();
  }
}

}  // namespace OPB
