// Designators: dereference, index, field selection, type tests and guards.
// An operand whose type is already undefined was reported where it failed; it
// passes here silently.
#include "OPB/builder.h"

namespace OPB {

// A successful step usually wraps the designator x in a new node and hands it back through the
// reference, so a chain such as a[i].f grows from the inside out. Index, Field and guards carry
// the readonly mark over to the new node, whereas DeRef does not copy it. TypTest checks which
// kinds of operand can be tested and leaves the comparison of the two record types to GTT.
void DeRef(OPT::Node& x) {
  OPT::Struct typ = x->typ;
  if (!IsDesignator(x)) {
    OPM::err(78);
    return;
  }
  if (typ->form != OPT::formPointer) {
    if (typ->form != OPT::formUndef) OPM::err(84);
    return;
  }
  if (typ == OPT::sysptrtyp) OPM::err(57);
  if (IsNamed(typ) && IsNamed(typ->BaseTyp)) typ->BaseTyp->pbused = true;
  BindNodes(OPT::ncDeref, typ->BaseTyp, x, nullptr);
}

void Index(OPT::Node& x, OPT::Node y) {
  bool constIndex = IsConst(y) && IsInt(FormOf(y));  // before a wrong index is re-typed
  if (!IsDesignator(x)) {
    OPM::err(79);
  } else if ((!IsInt(FormOf(y)) && FormOf(y) != OPT::formUndef) || IsTypeOrProc(y)) {
    OPM::err(80);
    y->typ = OPT::inttyp;
  }
  OPT::Struct typ = x->typ;
  OPT::Struct elem;
  if (typ->comp == OPT::compArray) {
    elem = typ->BaseTyp;
    // Valid constants are 0 to n - 1: for n = 10, 9 passes and 10 gives 81. An open array has only
    // the lower bound to check.
    if (constIndex && (y->conval->intval < 0 || y->conval->intval >= typ->n)) OPM::err(81);
  } else if (typ->comp == OPT::compOpenArray) {
    elem = typ->BaseTyp;
    if (constIndex && y->conval->intval < 0) OPM::err(81);
  } else {
    if (typ->form != OPT::formUndef) OPM::err(82);
    elem = OPT::undftyp;
  }
  // BindNodes replaces x, so the mark must be read beforehand.
  bool readonly = x->readonly;
  BindNodes(OPT::ncIndex, elem, x, y);
  x->readonly = readonly;
}

void Field(OPT::Node& x, OPT::Object fld) {
  if (!IsDesignator(x)) OPM::err(77);
  if (fld != nullptr && (fld->mode == OPT::omField || fld->mode == OPT::omTypeBoundProc)) {
    // A field's own read-only mark counts only at a negative level; a readonly record makes its
    // fields readonly in either case.
    bool readonly = x->readonly || (fld->vis == OPT::visReadOnly && fld->mnolev < 0);
    BindNodes(OPT::ncField, fld->typ, x, nullptr);
    x->obj = fld;
    x->readonly = readonly;
  } else {
    OPM::err(83);
    x->typ = OPT::undftyp;
  }
}

// Extension check of a test or guard: t0 the static type, t1 the tested one.
static void GTT(OPT::Struct t0, OPT::Struct t1, OPT::Node& x, OPT::Object obj, bool guard) {
  // Finding t1 among t0 and its bases means the static type already covers it. Otherwise t1 must
  // have t0 among its own bases to be a real narrowing, and only then is a guard or test node
  // built.
  OPT::Struct t = t0;
  while (t != nullptr && t != t1 && t != OPT::undftyp) t = t->BaseTyp;
  if (t != t1) {
    OPT::Struct u = t1;
    while (u != nullptr && u != t0 && u != OPT::undftyp) u = u->BaseTyp;
    if (u != t0 && t0->form != OPT::formUndef) {
      OPM::err(85);
    } else if (guard) {
      bool readonly = x->readonly;
      BindNodes(OPT::ncGuard, nullptr, x, nullptr);
      x->readonly = readonly;
    } else {
      x = NewOpNode(OPT::ncMonadic, OPS::symIs, x, nullptr, nullptr);
      x->obj = obj;
    }
  } else if (t1 != t0) {
    OPM::err(85);
  } else if (!guard) {
    // p(T1) IS T1 keeps its node, because folding it to TRUE would drop the guard along with its
    // check.
    if (x->class_ == OPT::ncGuard) {
      x = NewOpNode(OPT::ncMonadic, OPS::symIs, x, nullptr, nullptr);
      x->obj = obj;
    } else {
      x = NewBoolConst(true);
    }
  }
}

void TypTest(OPT::Node& x, OPT::Object obj, bool guard) {
  OPT::Struct xt = x->typ;
  OPT::Struct ot = obj->typ;
  if (NotVar(x)) {
    OPM::err(112);
  } else if (xt->form == OPT::formPointer) {
    if (xt->BaseTyp->comp != OPT::compRecord && xt != OPT::sysptrtyp) OPM::err(85);
    else if (ot->form != OPT::formPointer) OPM::err(86);
    else GTT(xt->BaseTyp, ot->BaseTyp, x, obj, guard);
  } else if (xt->comp == OPT::compRecord && x->class_ == OPT::ncVarPar &&
             ot->comp == OPT::compRecord) {
    GTT(xt, ot, x, obj, guard);
  } else if (xt->form != OPT::formUndef) {
    // Records that are not VAR parameters end here with 87, even a dereferenced p^; the pointer
    // itself has to be tested instead.
    OPM::err(87);
  }
  // Set after errors too, and it fills in the null type that GTT gives its new nodes.
  x->typ = guard ? ot : OPT::booltyp;
}

}  // namespace OPB
