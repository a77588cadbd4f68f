// Type constructors, formal parameters and forward pointer bases.
#include <cstring>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPP/parser.h"

namespace OPP {

// An open array may only be a parameter or a pointer base.
void RefuseOpenArray(Struct& typ) {
  if (typ->comp == OPT::compOpenArray) {
    err(88);
    typ = OPT::undftyp;
  }
}

void IdentListType(Object first, const Struct& banned) {
  CheckSym(symColon);
  Struct typ;
  Type(typ, banned);
  typ->pvused = true;
  RefuseOpenArray(typ);
  for (Object id = first; id != nullptr; id = id->link) id->typ = typ;
}

namespace {

// Extends the record typ by the record named at the current symbol.
//   BaseType = "(" qualident ")" .    (called after "(")
void RecordBase(Struct typ, const Struct& banned) {
  if (sym != symIdent) {
    err(38);
    return;
  }
  Object base;
  qualident(base);
  if (base->mode != OPT::omType || base->typ->comp != OPT::compRecord) {
    err(52);
    return;
  }
  if (base->typ == banned) {
    err(58);
    return;
  }
  Struct b = base->typ;
  b->pvused = true;
  typ->BaseTyp = b;
  typ->sysflag = b->sysflag;
  if (b->extlev >= MaxExtLev) {
    err(233);  // a 17th level would write past the runtime's table of base tags
    typ->extlev = MaxExtLev;
  } else {
    typ->extlev = b->extlev + 1;
  }
}

// FieldList = [IdentList ":" Type] .
void FieldList(Struct rec, Object& last, const Struct& banned) {
  Object first = nullptr;
  do {
    if (sym == symIdent) {
      if (rec->BaseTyp != nullptr) {
        Object inherited;
        OPT::FindField(OPS::name, rec->BaseTyp, inherited);
        if (inherited != nullptr) err(1);
      }
      Object fld;
      OPT::Insert(OPS::name, fld);
      CheckMark(fld->vis);
      fld->mode = OPT::omField;
      fld->typ = OPT::undftyp;
      fld->link = nullptr;
      if (last != nullptr) last->link = fld;
      last = fld;
      if (first == nullptr) first = fld;
    } else {
      err(38);
    }
  } while (MoreInList(sym == symIdent));
  IdentListType(first, banned);
}

// RecordType = RECORD [SysFlag] [BaseType] FieldList {";" FieldList} END .
//   (called after RECORD; END is left to the caller)
void RecordType(Struct& typ, const Struct& banned) {
  typ = OPT::NewStr(OPT::formComp, OPT::compRecord);
  typ->BaseTyp = nullptr;
  int flag;
  CheckSysFlag(flag, -1);  // -1: no flag given, the record keeps 0 or its base's flag
  if (flag >= 0) typ->sysflag = flag;
  if (sym == symLParen) {
    Get();
    RecordBase(typ, banned);
    CheckSym(symRParen);
    if (flag >= 0) typ->sysflag = flag;
  }
  // The fields get a scope of their own: its tree becomes the record's field tree.
  OPT::OpenScope(0, nullptr);
  Object last = nullptr;
  for (;;) {
    if (sym == symIdent) FieldList(typ, last, banned);
    if (sym == symSemicolon) Get();
    else if (sym == symIdent) err(39);
    else break;
  }
  typ->link = OPT::topScope->right;
  OPT::CloseScope();
}

// ArrayType = ARRAY [SysFlag] [Length {"," Length}] OF Type .
//   (called after ARRAY, and after each "," of the lengths)
void ArrayType(Struct& typ, const Struct& banned) {
  int flag;
  CheckSysFlag(flag, 0);
  if (sym == symOf) {
    typ = OPT::NewStr(OPT::formComp, OPT::compOpenArray);
    typ->mno = 0;
    typ->sysflag = flag;
    Get();
    Type(typ->BaseTyp, banned);
    typ->BaseTyp->pvused = true;
    typ->n = typ->BaseTyp->comp == OPT::compOpenArray ? typ->BaseTyp->n + 1 : 0;
    return;
  }
  typ = OPT::NewStr(OPT::formComp, OPT::compArray);
  typ->sysflag = flag;
  Node x;
  ConstExpression(x);
  int64_t n = 1;
  if (IsIntForm(x->typ->form)) {
    n = x->conval->intval;
    if (n <= 0 || n > OPM::MaxIndex) {
      err(63);
      n = 1;
    }
  } else {
    err(51);
  }
  typ->n = n;
  if (sym == symOf) {
    Get();
    Type(typ->BaseTyp, banned);
    typ->BaseTyp->pvused = true;
  } else if (sym == symComma) {
    Get();
    if (sym != symOf && EnterNesting()) {  // each further length nests one level deeper
      ArrayType(typ->BaseTyp, banned);
      LeaveNesting();
    }
  } else {
    err(35);
  }
  RefuseOpenArray(typ->BaseTyp);
}

// Records base as typ's base when it is a record or array, else reports 57.
void SetPointerBase(Struct typ, Struct base) {
  if (IsArrayOrRecord(base)) {
    typ->BaseTyp = base;
  } else {
    typ->BaseTyp = OPT::undftyp;
    err(57);
  }
}

// PointerType = POINTER [SysFlag] TO Type .   (called after POINTER)
void PointerType(Struct& typ) {
  typ = OPT::NewStr(OPT::formPointer, OPT::compBasic);
  CheckSysFlag(typ->sysflag, 0);
  CheckSym(symTo);
  if (sym != symIdent) {
    Struct base;
    Type(base, OPT::notyp);
    SetPointerBase(typ, base);
    return;
  }
  Object id;
  OPT::Find(id);
  if (id == nullptr) {
    // A base declared later in this sequence: a placeholder names it until then.
    if (nofFwdPtr < MaxFwdPtr) FwdPtr[nofFwdPtr++] = typ; else err(224);
    typ->link = OPT::NewObj();
    CopyName(typ->link->name, OPS::name);
    typ->BaseTyp = OPT::undftyp;
    typ->n = OPM::errpos;  // where the base was named, for a late report
    Get();
    return;
  }
  qualident(id);
  if (id->mode == OPT::omType) {
    SetPointerBase(typ, id->typ);
  } else {
    typ->BaseTyp = OPT::undftyp;
    err(52);
  }
}

// ProcedureType = PROCEDURE [SysFlag] [FormalParameters] .   (after PROCEDURE)
void ProcedureType(Struct& typ) {
  typ = OPT::NewStr(OPT::formProcType, OPT::compBasic);
  CheckSysFlag(typ->sysflag, 0);
  typ->link = nullptr;
  if (sym == symLParen) {
    Get();
    OPT::OpenScope(level, nullptr);
    FormalParameters(typ->link, typ->BaseTyp);
    OPT::CloseScope();
  } else {
    typ->BaseTyp = OPT::notyp;
  }
}

bool EndsDeclaration(int s) {
  return (s >= symSemicolon && s <= symElse) || s == symRParen || s == symEof;
}

}  // namespace

// Type = qualident | ArrayType | RecordType | PointerType | ProcedureType .
void TypeDecl(Struct& typ, const Struct& banned) {
  typ = OPT::undftyp;
  if (!EnterNesting()) return;
  if (sym < symLParen) {
    err(12);
    do Get(); while (sym < symLParen);
  }
  if (sym == symIdent) {
    Object id;
    qualident(id);
    if (id->mode != OPT::omType) err(52);
    else if (id->typ == banned) err(58);
    else typ = id->typ;
  } else if (sym == symArray) {
    Get();
    ArrayType(typ, banned);
  } else if (sym == symRecord) {
    Get();
    RecordType(typ, banned);
    OPB::Inittd(TDinit, lastTDinit, typ);
    CheckSym(symEnd);
  } else if (sym == symPointer) {
    Get();
    PointerType(typ);
  } else if (sym == symProcedure) {
    Get();
    ProcedureType(typ);
  } else {
    err(12);
  }
  while (!EndsDeclaration(sym)) {
    err(15);
    if (sym == symIdent) break;
    Get();
  }
  LeaveNesting();
}

void Type(Struct& typ, const Struct& banned) {
  TypeDecl(typ, banned);
  // Only a named pointer type may wait for its base type.
  if (typ->form == OPT::formPointer && typ->BaseTyp == OPT::undftyp && typ->strobj == nullptr)
    err(0);
}

namespace {

// FPSection = [VAR] ident {"," ident} ":" Type .
// Appends the section's parameters after last.
void FPSection(Object& firstPar, Object& last) {
  int mode = OPT::omVar;
  if (sym == symVar) {
    Get();
    mode = OPT::omVarPar;
  }
  Object first = nullptr;
  for (;;) {
    if (sym == symIdent) {
      Object par;
      OPT::Insert(OPS::name, par);
      Get();
      par->mode = mode;
      par->typ = OPT::undftyp;  // until the section's type is known: it may name par
      par->link = nullptr;
      if (last == nullptr) firstPar = par; else last->link = par;
      last = par;
      if (first == nullptr) first = par;
    } else {
      err(38);
    }
    if (sym == symComma) {
      Get();
    } else if (sym == symIdent) {
      err(19);
    } else if (sym == symVar) {
      err(19);
      Get();
    } else {
      break;
    }
  }
  CheckSym(symColon);
  Struct typ;
  Type(typ, OPT::notyp);
  if (mode == OPT::omVar) typ->pvused = true;
  for (Object p = first; p != nullptr; p = p->link) p->typ = typ;
}

// ResultType = ":" qualident .   (called after ":"; a basic type or a pointer)
void ResultType(Struct& resTyp) {
  resTyp = OPT::undftyp;
  if (sym != symIdent) {
    err(38);
    return;
  }
  Object id;
  qualident(id);
  if (id->mode != OPT::omType) err(52);
  else if (id->typ->form == OPT::formComp) err(54);
  else resTyp = id->typ;
}

}  // namespace

// FormalParameters = "(" [FPSection {";" FPSection}] ")" [":" qualident] .
//   (called after "("; parameters are appended after those already in firstPar)
void FormalParameters(Object& firstPar, Struct& resTyp) {
  Object last = firstPar;
  while (last != nullptr && last->link != nullptr) last = last->link;
  if (sym == symIdent || sym == symVar) {
    for (;;) {
      FPSection(firstPar, last);
      if (sym == symSemicolon) Get();
      else if (sym == symIdent) err(39);
      else break;
    }
  }
  CheckSym(symRParen);
  resTyp = OPT::notyp;
  if (sym == symColon) {
    Get();
    ResultType(resTyp);
  }
}

void ResolveForwardPointers(const char* name, Struct typ) {
  for (int i = 0; i < nofFwdPtr; ++i) {
    Object placeholder = FwdPtr[i]->link;
    if (placeholder->name[0] != '\0' && std::strcmp(placeholder->name, name) == 0) {
      FwdPtr[i]->BaseTyp = typ;
      placeholder->name[0] = '\0';
    }
  }
}

void CheckForwardPointers() {
  for (int i = 0; i < nofFwdPtr; ++i) {
    if (FwdPtr[i]->link->name[0] != '\0') err(128);
    FwdPtr[i] = nullptr;
  }
  nofFwdPtr = 0;
}

bool Extends(Struct x, Struct b) {
  if (x->form == OPT::formPointer && b->form == OPT::formPointer) {
    x = x->BaseTyp;
    b = b->BaseTyp;
  }
  if (x->comp == OPT::compRecord && b->comp == OPT::compRecord) {
    do x = x->BaseTyp; while (x != nullptr && x != b);
  }
  return x == b;
}

}  // namespace OPP
