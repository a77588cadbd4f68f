// Fingerprints of structures and objects, and the reporting of interface
// differences found by comparing them.
//
// Each structure has three: idfp (name, kind and the identities of its
// components), pbfp (what importers rely on: exported fields and methods) and
// pvfp (layout: size, alignment, hidden pointers). The done flags are set
// before a computation starts, so a structure that refers to itself sees its
// own preliminary value and the recursion ends.
#include "OPT/fingerprint.h"

#include <cstring>

#include "OPM/OPM.h"

namespace OPT {

void FPrintMix(int64_t& fp, int64_t val) {
  int32_t f = static_cast<int32_t>(fp);
  OPM::FPrint(f, val);
  fp = f;
}

namespace {

void MixSet(int64_t& fp, uint64_t set) {
  int32_t f = static_cast<int32_t>(fp);
  OPM::FPrintSet(f, set);
  fp = f;
}

void MixReal(int64_t& fp, float r) {
  int32_t f = static_cast<int32_t>(fp);
  OPM::FPrintReal(f, r);
  fp = f;
}

void MixLReal(int64_t& fp, double lr) {
  int32_t f = static_cast<int32_t>(fp);
  OPM::FPrintLReal(f, lr);
  fp = f;
}

bool IsPtrEntry(Struct typ, Object fld) {
  return typ->form == formPointer || std::strcmp(fld->name, "@ptr") == 0;
}

// Element count of a nested fixed array, saturating instead of overflowing:
// the walk stops long before at MaxHdFld entries anyway.
int64_t FlatCount(Struct& btyp, int64_t n) {
  while (btyp->comp == compArray) {
    int64_t m = btyp->n;
    n = (m > 0 && n > INT64_MAX / m) ? INT64_MAX : n * m;
    btyp = btyp->BaseTyp;
  }
  return n;
}

}  // namespace

const char* ModuleName(int mno) {
  if (mno < 0 || mno >= MaxModules || GlbMod[mno] == nullptr) return "";
  return GlbMod[mno]->name;
}

bool IsNamed(Struct typ) { return typ->strobj != nullptr && typ->strobj->name[0] != '\0'; }

void FPrintName(int64_t& fp, const char* name) {
  size_t i = 0;
  unsigned char ch;
  do {
    ch = static_cast<unsigned char>(name[i++]);
    FPrintMix(fp, ch);
  } while (ch != 0);
}

void FPrintSign(int64_t& fp, Struct result, Object par) {
  IdFPrint(result);
  FPrintMix(fp, result->idfp);
  for (; par != nullptr; par = par->link) {
    FPrintMix(fp, par->mode);
    IdFPrint(par->typ);
    FPrintMix(fp, par->typ->idfp);
  }
}

void IdFPrint(Struct typ) {
  if (typ->idfpdone) return;
  typ->idfpdone = true;
  int64_t idfp = 0;
  FPrintMix(idfp, typ->form);
  FPrintMix(idfp, typ->comp);
  if (IsNamed(typ)) {
    FPrintName(idfp, ModuleName(typ->mno));
    FPrintName(idfp, typ->strobj->name);
  }
  Struct btyp = typ->BaseTyp;
  if (typ->form == formPointer || (typ->comp == compRecord && btyp != nullptr) ||
      typ->comp == compOpenArray) {
    IdFPrint(btyp);
    FPrintMix(idfp, btyp->idfp);
  } else if (typ->comp == compArray) {
    IdFPrint(btyp);
    FPrintMix(idfp, btyp->idfp);
    FPrintMix(idfp, typ->n);
  } else if (typ->form == formProcType) {
    FPrintSign(idfp, btyp, typ->link);
  }
  typ->idfp = idfp;
}

void WalkHiddenFields(Object fld, int64_t adr, HiddenPtrEmit emit, void* ctx) {
  for (; fld != nullptr && fld->mode == omField; fld = fld->link)
    WalkHiddenField(fld->typ, fld, adr + fld->adr, emit, ctx);
}

void WalkHiddenField(Struct typ, Object fld, int64_t adr, HiddenPtrEmit emit, void* ctx) {
  if (typ->comp == compRecord) {
    // An extension's inherited fields lie in the same storage: their pointers
    // must be announced as well, or an importer's collector would miss them.
    if (typ->BaseTyp != nullptr) WalkHiddenField(typ->BaseTyp, fld, adr, emit, ctx);
    WalkHiddenFields(typ->link, adr, emit, ctx);
  } else if (typ->comp == compArray) {
    Struct btyp = typ->BaseTyp;
    int64_t n = FlatCount(btyp, typ->n);
    if (btyp->form != formPointer && btyp->comp != compRecord) return;
    int64_t before = nofhdfld;
    WalkHiddenField(btyp, fld, adr, emit, ctx);
    if (before == nofhdfld) return;
    for (int64_t i = 1; i < n && nofhdfld <= MaxHdFld; ++i) {
      adr += btyp->size;
      WalkHiddenField(btyp, fld, adr, emit, ctx);
    }
  } else if (IsPtrEntry(typ, fld)) {
    emit(adr, ctx);
  }
}

namespace {

struct RecordParts {
  int64_t pbfp, pvfp;
};

void MixHiddenPtr(int64_t adr, void* ctx) {
  auto* p = static_cast<RecordParts*>(ctx);
  FPrintMix(p->pvfp, formPointer);
  FPrintMix(p->pvfp, adr);
  ++nofhdfld;
}

// Fields of the record at its own level: exported ones by name, offset and
// type; the rest only by their hidden pointers.
void FPrintFlds(Object fld, RecordParts& p) {
  for (; fld != nullptr && fld->mode == omField; fld = fld->link) {
    if (fld->vis != visInternal) {
      FPrintMix(p.pbfp, fld->vis);
      FPrintName(p.pbfp, fld->name);
      FPrintMix(p.pbfp, fld->adr);
      FPrintStr(fld->typ);
      FPrintMix(p.pbfp, fld->typ->pbfp);
      FPrintMix(p.pvfp, fld->typ->pvfp);
    } else {
      WalkHiddenField(fld->typ, fld, fld->adr, MixHiddenPtr, &p);
    }
  }
}

// Exported type-bound procedures, in name order over the field tree.
void FPrintTProcs(Object obj, RecordParts& p) {
  if (obj == nullptr) return;
  FPrintTProcs(obj->left, p);
  if (obj->mode == omTypeBoundProc && obj->vis != visInternal) {
    FPrintMix(p.pbfp, omTypeBoundProc);
    FPrintMix(p.pbfp, obj->adr / 65536);
    FPrintSign(p.pbfp, obj->typ, obj->link);
    FPrintName(p.pbfp, obj->name);
  }
  FPrintTProcs(obj->right, p);
}

void FPrintRecord(Struct typ, RecordParts& p) {
  Struct btyp = typ->BaseTyp;
  if (btyp != nullptr) {
    FPrintStr(btyp);
    FPrintMix(p.pbfp, btyp->pbfp);
    FPrintMix(p.pvfp, btyp->pvfp);
  }
  FPrintMix(p.pvfp, typ->size);
  FPrintMix(p.pvfp, typ->align);
  FPrintMix(p.pvfp, typ->n);
  // Field types may be records fingerprinted on the way: each record counts
  // its own hidden entries.
  int64_t outer = nofhdfld;
  nofhdfld = 0;
  FPrintFlds(typ->link, p);
  if (nofhdfld > MaxHdFld) OPM::Mark(225, typ->txtpos);
  nofhdfld = outer;
  FPrintTProcs(typ->link, p);
  FPrintMix(p.pvfp, p.pbfp);
  if (!IsNamed(typ)) p.pbfp = p.pvfp;
}

}  // namespace

void FPrintStr(Struct typ) {
  if (typ->fpdone) return;
  IdFPrint(typ);
  RecordParts p{typ->idfp, 0};
  if (typ->sysflag != 0) FPrintMix(p.pbfp, typ->sysflag);
  p.pvfp = p.pbfp;
  typ->pbfp = p.pbfp;
  typ->pvfp = p.pvfp;
  typ->fpdone = true;
  Struct btyp = typ->BaseTyp;
  if (typ->form == formPointer) {
    // Two named types end the recursion through named pointers.
    if (!(IsNamed(typ) && IsNamed(btyp))) {
      FPrintStr(btyp);
      FPrintMix(p.pbfp, btyp->pbfp);
      p.pvfp = p.pbfp;
    }
  } else if (typ->comp == compArray || typ->comp == compOpenArray) {
    FPrintStr(btyp);
    FPrintMix(p.pbfp, btyp->pvfp);
    p.pvfp = p.pbfp;
  } else if (typ->comp == compRecord) {
    FPrintRecord(typ, p);
  }
  typ->pbfp = p.pbfp;
  typ->pvfp = p.pvfp;
}

namespace {

void FPrintConst(int64_t& fp, Object obj) {
  int f = obj->typ->form;
  Const c = obj->conval;
  FPrintMix(fp, f);
  switch (f) {
    case formBool: case formChar: case formShortInt: case formInt: case formLongInt:
      FPrintMix(fp, c->intval);
      break;
    case formSet: MixSet(fp, c->setval); break;
    case formReal: MixReal(fp, static_cast<float>(c->realval)); break;
    case formLongReal: MixLReal(fp, c->realval); break;
    case formString: FPrintName(fp, c->ext != nullptr ? c->ext : ""); break;
    case formNil: break;
    default: OPM::err(127); break;
  }
}

void FPrintCode(int64_t& fp, const char* ext) {
  int n = ext != nullptr ? static_cast<unsigned char>(ext[0]) : 0;
  FPrintMix(fp, n);
  for (int i = 1; i <= n; ++i) FPrintMix(fp, static_cast<unsigned char>(ext[i]));
}

}  // namespace

void FPrintObj(Object obj) {
  if (obj->fpdone) return;
  obj->fpdone = true;
  int64_t fp = 0;
  FPrintMix(fp, obj->mode);
  switch (obj->mode) {
    case omConst: FPrintConst(fp, obj); break;
    case omVar:
      FPrintMix(fp, obj->vis);
      FPrintStr(obj->typ);
      FPrintMix(fp, obj->typ->pbfp);
      break;
    case omGlobalProc: case omInterruptProc: FPrintSign(fp, obj->typ, obj->link); break;
    case omCodeProc:
      FPrintSign(fp, obj->typ, obj->link);
      FPrintCode(fp, obj->conval != nullptr ? obj->conval->ext : nullptr);
      break;
    case omType:
      FPrintStr(obj->typ);
      FPrintMix(fp, obj->typ->pbfp);
      break;
    default: break;
  }
  obj->fprint = fp;
}

namespace {

// "Module.name" for an imported object, "name" for one of this module.
void SetObjName(Object obj) {
  char* out = OPM::objname;
  size_t cap = sizeof OPM::objname, len = 0;
  out[0] = '\0';
  auto append = [&](const char* s) {
    while (*s != '\0' && len + 1 < cap) out[len++] = *s++;
    out[len] = '\0';
  };
  if (obj->mnolev < 0) {
    append(ModuleName(-obj->mnolev));
    append(".");
  }
  append(obj->name);
}

}  // namespace

void FPrintErr(Object obj, int errNo) {
  SetObjName(obj);
  if (errNo == 249) {
    if (OPM::noerr) OPM::err(errNo);
  } else if (errNo == 253) {
    if (!symNew && !symExtended && !extsf) OPM::err(errNo);
    symExtended = true;
  } else {
    if (!symNew && !newsf) OPM::err(errNo);
    symNew = true;
  }
}

}  // namespace OPT
