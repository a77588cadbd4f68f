// Writing the module's symbol file, after the old one has been re-read into
// the same table so that every exported object carries its history.
//
// Structures get their export reference numbers as they are written: a number
// below the context's next one means "already in this file" (or predeclared)
// and is written as its negation. Objects go out in ascending name order.
#include <cstring>

#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/fingerprint.h"
#include "OPT/symfile.h"

namespace OPT {

namespace {

ExpCtxt expCtxt;

void OutStr(Struct typ);

void OutName(const char* name) {
  size_t i = 0;
  do OPM::SymWCh(name[i]);
  while (name[i++] != '\0');
}

// ModRef = 0 | -k | sfModName Name
void OutMod(int mno) {
  if (expCtxt.locmno[mno] < 0) {
    OPM::SymWInt(sfModName);
    expCtxt.locmno[mno] = expCtxt.nofm++;
    OutName(ModuleName(mno));
  } else {
    OPM::SymWInt(-expCtxt.locmno[mno]);
  }
}

// Signature = Struct {(sfValPar | sfVarPar) Struct Int Name} sfEnd
void OutSign(Struct result, Object par) {
  OutStr(result);
  for (; par != nullptr; par = par->link) {
    OPM::SymWInt(par->mode == omVar ? sfValPar : sfVarPar);
    OutStr(par->typ);
    OPM::SymWInt(par->adr);
    OutName(par->name);
  }
  OPM::SymWInt(sfEnd);
}

void OutHiddenPtr(int64_t adr, void*) {
  OPM::SymWInt(sfHiddenPtr);
  OPM::SymWInt(adr);
  ++nofhdfld;
}

// Field = (sfField | sfReadOnlyField) Struct Name Int | sfHiddenPtr Int
void OutFlds(Object fld) {
  for (; fld != nullptr && fld->mode == omField; fld = fld->link) {
    if (fld->vis != visInternal) {
      OPM::SymWInt(fld->vis == visReadOnly ? sfReadOnlyField : sfField);
      OutStr(fld->typ);
      OutName(fld->name);
      OPM::SymWInt(fld->adr);
    } else {
      WalkHiddenField(fld->typ, fld, fld->adr, OutHiddenPtr, nullptr);
    }
  }
}

// TProc = sfTProc Signature Name Int, in name order over the field tree.
void OutTProcs(Struct typ, Object obj) {
  if (obj == nullptr) return;
  OutTProcs(typ, obj->left);
  if (obj->mode == omTypeBoundProc) {
    int64_t mthno = obj->adr / 65536;
    if (typ->BaseTyp != nullptr && mthno < typ->BaseTyp->n && obj->vis == visInternal)
      OPM::Mark(109, typ->txtpos);
    if (obj->vis != visInternal) {
      OPM::SymWInt(sfTProc);
      OutSign(obj->typ, obj->link);
      OutName(obj->name);
      OPM::SymWInt(mthno);
    }
  }
  OutTProcs(typ, obj->right);
}

// sfRecord Struct Int Int Int {Field} {TProc} sfEnd
void OutRecord(Struct typ) {
  OPM::SymWInt(sfRecord);
  OutStr(typ->BaseTyp != nullptr ? typ->BaseTyp : notyp);
  OPM::SymWInt(typ->size);
  OPM::SymWInt(typ->align);
  OPM::SymWInt(typ->n);
  int64_t outer = nofhdfld;  // a field's record type counts its own entries
  nofhdfld = 0;
  OutFlds(typ->link);
  if (nofhdfld > MaxHdFld) OPM::Mark(223, typ->txtpos);
  nofhdfld = outer;
  OutTProcs(typ, typ->link);
  OPM::SymWInt(sfEnd);
}

// The interface message for each history (histInserted .. histInconsistent),
// 0 for none. An exported object can be new but not inconsistent; a
// structure's name object the other way round. histRemoved is OutObj's.
constexpr int kObjectMessage[] = {253, 0, 252, 251, 0, 0};
constexpr int kStructMessage[] = {0, 0, 252, 251, 0, 249};

void ReportHistory(Object obj, const int (&messages)[6]) {
  int errNo = messages[obj->history];
  if (errNo != 0) FPrintErr(obj, errNo);
}

// Struct = -ref | sfStruct ModRef Name [sfSysFlag Int] Body
void OutStr(Struct typ) {
  if (typ->ref < expCtxt.ref) {
    OPM::SymWInt(-typ->ref);
    return;
  }
  OPM::SymWInt(sfStruct);
  typ->ref = expCtxt.ref++;
  if (typ->ref > LastRef) OPM::err(228);
  OutMod(typ->mno);
  if (IsNamed(typ)) {
    OutName(typ->strobj->name);
    ReportHistory(typ->strobj, kStructMessage);
  } else {
    OutName("");
  }
  if (typ->sysflag != 0) {
    OPM::SymWInt(sfSysFlag);
    OPM::SymWInt(typ->sysflag);
  }
  if (typ->form == formProcType) {
    OPM::SymWInt(sfProcType);
    OutSign(typ->BaseTyp, typ->link);
  } else if (typ->form == formPointer) {
    OPM::SymWInt(sfPointer);
    OutStr(typ->BaseTyp);
  } else if (typ->comp == compOpenArray) {
    OPM::SymWInt(sfOpenArray);
    OutStr(typ->BaseTyp);
  } else if (typ->comp == compArray) {
    OPM::SymWInt(sfArray);
    OutStr(typ->BaseTyp);
    OPM::SymWInt(typ->n);
  } else if (typ->comp == compRecord) {
    OutRecord(typ);
  }
}

// form Value: the form, then the value in its encoding.
void OutConstant(Object obj) {
  int f = obj->typ->form;
  Const c = obj->conval;
  OPM::SymWInt(f);
  switch (f) {
    case formBool: case formChar: OPM::SymWCh(static_cast<char>(c->intval)); break;
    case formShortInt: case formInt: case formLongInt: OPM::SymWInt(c->intval); break;
    case formSet: OPM::SymWSet(c->setval); break;
    case formReal: OPM::SymWReal(static_cast<float>(c->realval)); break;
    case formLongReal: OPM::SymWLReal(c->realval); break;
    case formString: OutName(c->ext != nullptr ? c->ext : ""); break;
    case formNil: break;
    default: OPM::err(127); break;
  }
}

void OutCode(const char* ext) {
  int n = ext != nullptr ? static_cast<unsigned char>(ext[0]) : 0;
  OPM::SymWInt(n);
  for (int i = 1; i <= n; ++i) OPM::SymWCh(ext[i]);
}

bool IsInterfaceMode(int mode) {
  return mode == omVar || mode == omConst || mode == omType || mode == omGlobalProc ||
         mode == omCodeProc || mode == omInterruptProc;
}

void OutVar(Object obj) {
  OPM::SymWInt(obj->vis == visReadOnly ? sfReadOnlyVar : sfVar);
  OutStr(obj->typ);
  OutName(obj->name);
  if (!IsNamed(obj->typ)) FPrintMix(expCtxt.reffp, obj->typ->ref);
}

void OutType(Object obj) {
  if (obj->typ->strobj == obj) {
    OPM::SymWInt(sfType);
    OutStr(obj->typ);
  } else {
    OPM::SymWInt(sfAlias);
    OutStr(obj->typ);
    OutName(obj->name);
  }
}

void OutProc(Object obj) {
  int tag = obj->mode == omGlobalProc ? sfProc : obj->mode == omInterruptProc ? sfInterruptProc : sfCodeProc;
  OPM::SymWInt(tag);
  OutSign(obj->typ, obj->link);
  if (obj->mode == omCodeProc) OutCode(obj->conval != nullptr ? obj->conval->ext : nullptr);
  OutName(obj->name);
}

// Objects in name order: left subtree, the object, right subtree.
void OutObj(Object obj) {
  if (obj == nullptr) return;
  OutObj(obj->left);
  if (obj->history == histRemoved) {
    // Whatever the object is now (a local procedure, a module alias, ...),
    // the old interface had it and this one does not.
    FPrintErr(obj, 250);
  } else if (IsInterfaceMode(obj->mode) && obj->vis != visInternal) {
    ReportHistory(obj, kObjectMessage);
    switch (obj->mode) {
      case omVar: OutVar(obj); break;
      case omConst:
        OutConstant(obj);
        OutName(obj->name);
        break;
      case omType: OutType(obj); break;
      default: OutProc(obj); break;
    }
  }
  OutObj(obj->right);
}

}  // namespace

void Export(bool& ext, bool& isNew) {
  ext = false;
  isNew = false;
  symExtended = false;
  symNew = false;
  int nofmod = nofGmod;
  bool done = false;
  Import("@self", SelfName, done);
  nofGmod = nofmod;
  if (!OPM::noerr) return;
  OPM::NewSym(SelfName);
  if (!OPM::noerr) return;
  OPM::SymWInt(sfModName);
  OutName(SelfName);
  expCtxt.reffp = 0;
  expCtxt.ref = FirstRef;
  expCtxt.nofm = 1;
  expCtxt.locmno[0] = 0;
  for (int i = 1; i < MaxModules; ++i) expCtxt.locmno[i] = -1;
  OutObj(GlbMod[0]->right);
  ext = sfpresent && symExtended;
  isNew = !sfpresent || symNew;
  if (OPM::noerr && sfpresent && impCtxt.reffp != expCtxt.reffp) {
    isNew = true;
    if (!extsf) OPM::err(155);
  }
  newsf = false;
  symNew = false;
}

}  // namespace OPT
