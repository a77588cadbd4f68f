// Assignment compatibility, procedure values, parameter list comparison,
// assignment and RETURN.
#include <cstring>
#include <initializer_list>

#include "OPB/builder.h"

namespace OPB {

namespace {

// Decides whether a value fits a type, and builds the assignment and return nodes. CheckAssign
// rejects types and misplaced procedures, leaves the decision by form to Assignable, and then
// widens constants. Procedure values go on to CheckProc, which compares result types and parameter
// lists; that comparison recurses through parameters that are themselves procedure types. Errors
// are reported, but the node is still built.
bool Among(int g, std::initializer_list<int> forms) {
  for (int f : forms)
    if (g == f) return true;
  return false;
}

// NIL fits every pointer and sysptrtyp takes every pointer; otherwise the record behind y must be
// the one behind x or an extension of it, not the reverse.
bool PointerAssignable(OPT::Struct x, OPT::Struct y) {
  if (y == x || y->form == OPT::formNil) return true;
  if (y->form != OPT::formPointer) return false;
  if (x == OPT::sysptrtyp) return true;
  OPT::Struct xb = x->BaseTyp, yb = y->BaseTyp;
  return xb != nullptr && yb != nullptr && xb->comp == OPT::compRecord &&
         yb->comp == OPT::compRecord && Extends(yb, xb);
}

bool CompAssignable(OPT::Struct x, OPT::Node ynode) {
  x->pvused = true;
  OPT::Struct y = ynode->typ;
  if (x->comp == OPT::compArray) {
    if (y == x) return true;
    if (!IsCharArray(x)) return false;
    if (IsConst(ynode) && y->form == OPT::formChar) CharToString(ynode);
    if (!IsConst(ynode) || ynode->typ->form != OPT::formString) return false;
    // intval2 counts the closing 0X: "abc" has 4 and fits an array of 4, while an array of 3 gives
    // 114. The result stays true so that 113 is not added.
    if (ynode->conval->intval2 > x->n) OPM::err(114);
    return true;
  }
  if (x->comp == OPT::compRecord) return y->comp == OPT::compRecord && Extends(y, x);
  return false;  // open arrays
}

// Whether the value of ynode may be stored in a variable of type x; a false
// result means error 113. Error 114 is reported here.
bool Assignable(OPT::Struct x, OPT::Node ynode) {
  OPT::Struct y = ynode->typ;
  int g = y->form;
  switch (x->form) {
    case OPT::formUndef:
    case OPT::formString: return true;
    case OPT::formByte: return Among(g, {OPT::formByte, OPT::formChar, OPT::formShortInt});
    case OPT::formBool:
    case OPT::formChar:
    case OPT::formShortInt:
    case OPT::formSet: return g == x->form;
    case OPT::formInt: return Among(g, {OPT::formShortInt, OPT::formInt});
    case OPT::formLongInt: return IsInt(g);
    case OPT::formReal: return IsInt(g) || g == OPT::formReal;
    case OPT::formLongReal: return IsNumeric(g);
    case OPT::formNil:
    case OPT::formNoType: return false;
    case OPT::formPointer: return PointerAssignable(x, y);
    case OPT::formProcType:
      if (ynode->class_ == OPT::ncProc) {
        // CheckProc reports its own errors, so true here prevents a second message.
        CheckProc(x, ynode->obj);
        return true;
      }
      return y == x || g == OPT::formNil;
    case OPT::formComp: return CompAssignable(x, ynode);
    default: InternalError();
  }
}

// Relies on the numeric forms being numbered in widening order, from SHORTINT up to LONGREAL.
bool Widens(int g, int f) {
  return g < f && g >= OPT::formShortInt && g <= OPT::formReal && f >= OPT::formInt &&
         f <= OPT::formLongReal;
}

// Procedure types nest only through their parameters; a symbol file could still
// describe a cycle, which the depth bound turns into a mismatch.
constexpr int MaxParamDepth = 64;

void CheckParams(OPT::Object fp, OPT::Object ap, bool checkNames, int depth);

void CheckParamType(OPT::Struct ft, OPT::Struct at, int depth) {
  // Open dimensions are stripped in pairs, so one open dimension against two leaves unequal types
  // and gives 115.
  while (ft->comp == OPT::compOpenArray && at->comp == OPT::compOpenArray) {
    ft = ft->BaseTyp;
    at = at->BaseTyp;
  }
  if (ft == at) return;
  if (ft->form != OPT::formProcType || at->form != OPT::formProcType) {
    OPM::err(115);
  } else if (ft->BaseTyp != at->BaseTyp) {
    OPM::err(117);
  } else if (depth >= MaxParamDepth) {
    OPM::err(115);
  } else {
    CheckParams(ft->link, at->link, false, depth + 1);
  }
}

void CheckParams(OPT::Object fp, OPT::Object ap, bool checkNames, int depth) {
  // ap is tested before use and moves only with fp: a shorter ap list ends here with 116, a longer
  // one is caught after the loop.
  for (; fp != nullptr; fp = fp->link, ap = ap->link) {
    if (ap == nullptr) {
      OPM::err(116);
      return;
    }
    CheckParamType(fp->typ, ap->typ, depth);
    if (fp->mode != ap->mode || (checkNames && std::strcmp(fp->name, ap->name) != 0))
      OPM::err(115);
  }
  if (ap != nullptr) OPM::err(116);
}

}  // namespace

void CheckAssign(OPT::Struct x, OPT::Node ynode) {
  if (ynode->class_ == OPT::ncType ||
      (ynode->class_ == OPT::ncProc && x->form != OPT::formProcType)) {
    OPM::err(126);
    return;
  }
  int g = FormOf(ynode);
  if (g == OPT::formUndef) return;  // already reported
  if (!Assignable(x, ynode)) {
    OPM::err(113);
    return;
  }
  // ynode is a local copy of the caller's pointer, which is enough for constants because Convert
  // changes them in place: for a REAL target, 3 becomes realval 3.0 in the caller's node.
  if (IsConst(ynode) && Widens(FormOf(ynode), x->form)) Convert(ynode, x);
}

void CheckProc(OPT::Struct x, OPT::Object y) {
  if (y->mode != OPT::omLocalProc && y->mode != OPT::omGlobalProc &&
      y->mode != OPT::omInterruptProc) {
    OPM::err(113);
    return;
  }
  if (y->mode == OPT::omLocalProc) {
    if (y->mnolev != 0) OPM::err(73);
    else y->mode = OPT::omGlobalProc;  // its address is taken
  }
  if (x->BaseTyp == y->typ) CheckParameters(x->link, y->link, false);
  else OPM::err(117);
}

void CheckParameters(OPT::Object fp, OPT::Object ap, bool checkNames) {
  CheckParams(fp, ap, checkNames, 0);
}

void Assign(OPT::Node& x, OPT::Node y) {
  if (!IsDesignator(x)) OPM::err(56);
  CheckAssign(x->typ, y);
  if (x->readonly) OPM::err(76);
  if (x->typ->comp == OPT::compRecord) {
    // A guard on the record is stepped over and one on the dereferenced pointer is cut out, so the
    // exact guard wraps the bare variable, with the type still taken from x.
    OPT::Node z = x->class_ == OPT::ncGuard ? x->left : x;
    if (z->class_ == OPT::ncDeref && z->left->class_ == OPT::ncGuard) z->left = z->left->left;
    if (x->typ->strobj != nullptr &&
        (z->class_ == OPT::ncDeref || z->class_ == OPT::ncVarPar)) {
      // the dynamic type may differ from the static one
      BindNodes(OPT::ncExactGuard, x->typ, z, nullptr);
      x = z;
    }
  } else if (x->typ->comp == OPT::compArray && IsCharArray(x->typ) && IsEmptyString(y)) {
    // Assigning "" only needs a[0] := 0X, so both sides are replaced before the node is built.
    y = NewNulChar();
    Index(x, NewIntConst(0));
  }
  x = NewOpNode(OPT::ncAssign, 0, x, y, OPT::notyp);
}

void Return(OPT::Node& x, OPT::Object proc) {
  if (proc == nullptr) {
    if (x != nullptr) OPM::err(124);
  } else if (x != nullptr) {
    // A value returned from a procedure without a result also comes here; notyp fits no value,
    // which gives 113.
    CheckAssign(proc->typ, x);
  } else if (proc->typ != OPT::notyp) {
    OPM::err(124);
  }
  OPT::Node node = NewOpNode(OPT::ncReturn, 0, x, nullptr, OPT::notyp);
  node->obj = proc;
  x = node;
}

}  // namespace OPB
