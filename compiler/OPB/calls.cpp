// Procedure calls: the receiver of a type-bound procedure, actual parameters
// against formal ones (open arrays included), the call node and static links.
#include "OPB/builder.h"

namespace OPB {

namespace {

// Turns a callee and its actual parameters into a call node. PrepCall comes first and yields the
// formal parameter to start from, Param checks one actual against one formal, and Call then links
// callee and actuals. The receiver of a type-bound procedure is treated apart: PrepCall skips its
// formal, and Call puts the receiver at the head of the actual list. Calls of nested procedures
// also mark the procedures that need a static link.
bool IsCallable(OPT::Node x) {
  if (x->obj == nullptr || (x->class_ != OPT::ncProc && x->class_ != OPT::ncField)) return false;
  int m = x->obj->mode;
  return m == OPT::omLocalProc || m == OPT::omGlobalProc || m == OPT::omCodeProc ||
         m == OPT::omTypeBoundProc;
}

bool ByteCompatible(int f) {
  return f == OPT::formByte || f == OPT::formBool || f == OPT::formChar ||
         f == OPT::formShortInt;
}

// The callee works on the variable itself, so no conversion is possible: apart from open arrays,
// records, sysptrtyp and BYTE, the types must be identical.
void VarParam(OPT::Node ap, OPT::Object fp) {
  OPT::Struct ft = fp->typ, at = ap->typ;
  if (NotVar(ap)) {
    OPM::err(122);
    return;
  }
  if (ap->readonly) OPM::err(76);
  if (at->form == OPT::formUndef) return;
  if (ft->comp == OPT::compOpenArray) {
    DynArrParCheck(ft, at, true);
  } else if (ft->comp == OPT::compRecord && at->comp == OPT::compRecord) {
    if (!Extends(at, ft)) OPM::err(111);
  } else if (ft == OPT::sysptrtyp && at->form == OPT::formPointer) {
    // any pointer
  } else {
    bool same = at == ft || (ft->form == OPT::formByte &&
                             (at->form == OPT::formChar || at->form == OPT::formShortInt));
    if (!same || (ft->form == OPT::formPointer && ap->class_ == OPT::ncGuard)) OPM::err(123);
  }
}

void OpenArrayValueParam(OPT::Node ap, OPT::Object fp) {
  if (IsConst(ap) && FormOf(ap) == OPT::formChar) CharToString(ap);
  // A string constant is the one non-designator accepted, and only for elements of type CHAR, so
  // this test must come before the one for 59.
  if (IsConst(ap) && FormOf(ap) == OPT::formString &&
      fp->typ->BaseTyp->form == OPT::formChar)
    return;
  if (FormOf(ap) == OPT::formUndef) return;
  if (!IsDesignator(ap)) OPM::err(59);
  else DynArrParCheck(fp->typ, ap->typ, false);
}

}  // namespace

void DynArrParCheck(OPT::Struct ftyp, OPT::Struct atyp, bool fvarpar) {
  if (atyp->form == OPT::formUndef) return;
  bool isArray = IsArray(atyp);
  OPT::Struct ft = ftyp->BaseTyp;
  OPT::Struct at = isArray ? atyp->BaseTyp : atyp;
  if (fvarpar && ft == OPT::bytetyp) {
    if (!isArray || !ByteCompatible(at->form)) OPM::err(-301);  // a warning only
  } else if (!isArray) {
    OPM::err(67);
  } else if (ft->comp == OPT::compOpenArray) {
    // One dimension is stripped per call: ARRAY OF ARRAY OF CHAR against ARRAY 3 OF ARRAY 8 OF
    // CHAR recurses once and then compares CHAR with CHAR.
    DynArrParCheck(ft, at, fvarpar);
  } else if (ft != at) {
    // Pointer elements may be extensions only for value parameters; through VAR the callee could
    // store a base pointer in the caller's array.
    if (!fvarpar && ft->form == OPT::formPointer && at->form == OPT::formPointer) {
      OPT::Struct fb = ft->BaseTyp, ab = at->BaseTyp;
      if (fb != nullptr && ab != nullptr && fb->comp == OPT::compRecord &&
          ab->comp == OPT::compRecord) {
        if (!Extends(ab, fb)) OPM::err(113);
      } else {
        OPM::err(66);
      }
    } else {
      OPM::err(66);
    }
  }
}

void CheckReceiver(OPT::Node& x, OPT::Object fp) {
  if (fp == nullptr || x == nullptr) return;
  if (fp->typ->form != OPT::formPointer) return;  // a VAR record takes x as it is
  if (x->class_ == OPT::ncDeref) x = x->left;     // pass the pointer itself
  else OPM::err(71);
}

void PrepCall(OPT::Node& x, OPT::Object& fpar) {
  if (IsCallable(x)) {
    fpar = x->obj->link;
    if (x->obj->mode == OPT::omTypeBoundProc) {
      CheckReceiver(x->left, fpar);
      // The receiver is the first formal but is not among the written parameters, so checking
      // starts at the second.
      if (fpar != nullptr) fpar = fpar->link;
    }
  } else if (x->class_ != OPT::ncType && x->typ->form == OPT::formProcType) {
    fpar = x->typ->link;
  } else {
    OPM::err(121);
    fpar = nullptr;
    x->typ = OPT::undftyp;
  }
}

void Param(OPT::Node ap, OPT::Object fp) {
  if (fp->typ->form == OPT::formUndef) return;
  if (fp->mode == OPT::omVarPar) VarParam(ap, fp);
  else if (fp->typ->comp == OPT::compOpenArray) OpenArrayValueParam(ap, fp);
  else CheckAssign(fp->typ, ap);
}

void Call(OPT::Node& x, OPT::Node apar, OPT::Object fp) {
  OPT::Struct typ;
  if (x->class_ == OPT::ncProc) {
    typ = x->typ;
    OPT::Object proc = x->obj;
    // A call from a scope at level 3 to a procedure of level 1 gives 2: the calling procedure and
    // the one around it are marked. Procedures of level 0 need no link.
    if (proc != nullptr && proc->mnolev > 0 && OPT::topScope != nullptr)
      StaticLink(OPT::topScope->mnolev - proc->mnolev);
    if (proc != nullptr && proc->mode == OPT::omInterruptProc) OPM::err(121);
  } else if (x->class_ == OPT::ncField && x->obj != nullptr &&
             x->obj->mode == OPT::omTypeBoundProc) {
    typ = x->typ;
    x->class_ = OPT::ncProc;
    OPT::Node receiver = x->left;
    x->left = nullptr;
    if (receiver != nullptr) {
      receiver->link = apar;
      apar = receiver;
    }
    // PrepCall returned the second formal; starting again at the receiver keeps formals and
    // actuals in step.
    fp = x->obj->link;
  } else {
    // The type of a procedure variable keeps the result type in BaseTyp; undftyp stands in when
    // there is none.
    typ = x->typ->BaseTyp != nullptr ? x->typ->BaseTyp : OPT::undftyp;
  }
  BindNodes(OPT::ncCall, typ, x, apar);
  x->obj = fp;
}

void StaticLink(int dlev) {
  OPT::Object scope = OPT::topScope;
  for (; dlev > 0 && scope != nullptr; --dlev, scope = scope->left) {
    OPT::Object owner = scope->link;
    if (owner != nullptr && owner->conval != nullptr)
      owner->conval->setval |= uint64_t{1} << OPT::procStaticLink;
  }
}

}  // namespace OPB
