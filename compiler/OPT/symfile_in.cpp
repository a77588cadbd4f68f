// Reading symbol files: the imported modules' files while the import list is
// parsed, and the module's own old file at the start of Export, where every
// object read is compared with the current declaration of the same name.
//
// A symbol file is outside input. The reader checks every tag, reference
// number, module number, name (an identifier of at most 31 characters),
// string and code-text length, that the file names the module asked for, and
// that structures used by value (array elements, fields, record bases) are
// complete, so no type can contain itself and no walk over the table loops.
// The first failed check reports 151 (or 154, 227, 233) and abandons the
// file; parsing then stops after the import list, so nothing half-read is
// ever laid out or generated.
#include <cstring>
#include <vector>

#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/fingerprint.h"
#include "OPT/names.h"
#include "OPT/symfile.h"

namespace OPT {

namespace {

constexpr int MaxExtLev = 15;  // run-time descriptors keep 16 base types
constexpr int LastPresetRef = 13;  // predeclared types are 1..13 (formPointer)

// Thrown at the first failed check; the error is reported where it is thrown.
struct BadSymFile {};

[[noreturn]] void Fail(int errNo) {
  OPM::err(errNo);
  throw BadSymFile{};
}

// Per-file bookkeeping besides the import context: which reference numbers
// stand for structures whose body has been read completely.
bool complete[MaxRef];

ImpCtxt& ctx = impCtxt;

void CheckRead() {
  if (OPM::eofSF()) Fail(151);
}

int64_t RInt() {
  int64_t v = OPM::SymRInt();
  CheckRead();
  return v;
}

char RCh() {
  char ch;
  OPM::SymRCh(ch);
  CheckRead();
  return ch;
}

// Identifier characters as the scanner admits them: a letter first, then
// letters and digits. Names end up in generated C, so nothing else passes.
bool IsLetter(unsigned char c) { return c > '9' && (c & 0x5F) >= 'A' && (c & 0x5F) <= 'Z'; }
bool IsIdentChar(unsigned char c) { return (c >= '0' && c <= '9') || IsLetter(c); }

// Name = {char} 0X, at most 31 characters; an identifier unless empty is allowed.
void RName(OPS::Name& name, bool mayBeEmpty) {
  size_t i = 0;
  for (;;) {
    char ch = RCh();
    if (ch == '\0') break;
    if (i == sizeof(OPS::Name) - 1) Fail(151);
    unsigned char c = static_cast<unsigned char>(ch);
    if (!(i == 0 ? IsLetter(c) : IsIdentChar(c))) Fail(151);
    name[i++] = ch;
  }
  name[i] = '\0';
  if (i == 0 && !mayBeEmpty) Fail(151);
}

void SetName(OPS::Name& dst, const char* src) {
  std::strncpy(dst, src, sizeof(OPS::Name) - 1);
  dst[sizeof(OPS::Name) - 1] = '\0';
}

// The module table entry of the module named name, made when it is new.
// All files of a compilation share the table, so a module's objects from
// different files land in the same tree.
int EnterModule(const char* name) {
  if (std::strcmp(name, SelfName) == 0) {
    if (!ctx.self) Fail(154);
    return 0;
  }
  for (int i = 1; i < nofGmod; ++i)
    if (GlbMod[i] != nullptr && std::strcmp(GlbMod[i]->name, name) == 0) return i;
  if (nofGmod >= MaxModules) Fail(227);
  Object head = NewObj();
  head->mode = omScopeHead;
  SetName(head->name, name);
  head->mnolev = -nofGmod;
  GlbMod[nofGmod] = head;
  return nofGmod++;
}

// A symbol file lists a module's objects in ascending name order, so the plain
// insertion walk would build a list and pay for its whole length each time.
// An object above the module's rightmost one is hung there directly, which is
// where the walk would put it; once the file is read the tree is rebuilt
// balanced, in the same order, for the lookups of the importing module.
Object rightmost[MaxModules];  // per module, valid while one file is read

void InsertObject(int mno, Object obj, Object& old) {
  Object& root = GlbMod[mno]->right;
  Object& last = rightmost[mno];
  if (root != nullptr) {
    if (last == nullptr) last = root;
    while (last->right != nullptr) last = last->right;  // the greatest object
    if (CompareNames(NameKey(obj->name), last->name) > 0) {
      last->right = obj;
      obj->left = nullptr;
      obj->right = nullptr;
      old = nullptr;
      last = obj;
      return;
    }
  }
  InsertImport(obj, root, old);
}

std::vector<Object> inOrder, pending;  // reused by Balance

// In order without recursion: a file in descending order makes a tree that is
// one long chain of left links.
void Collect(Object obj) {
  pending.clear();
  for (;;) {
    for (; obj != nullptr; obj = obj->left) pending.push_back(obj);
    if (pending.empty()) return;
    obj = pending.back();
    pending.pop_back();
    inOrder.push_back(obj);
    obj = obj->right;
  }
}

Object Build(size_t lo, size_t hi) {
  if (lo >= hi) return nullptr;
  size_t mid = lo + (hi - lo) / 2;
  Object obj = inOrder[mid];
  obj->left = Build(lo, mid);
  obj->right = Build(mid + 1, hi);
  return obj;
}

// The tree of a module no alias refers to yet, rebuilt with the same objects
// in the same order but at most log2(n)+1 deep.
void Balance(Object& root) {
  inOrder.clear();
  Collect(root);
  root = Build(0, inOrder.size());
}

void AddFileModule(int mno) {
  if (ctx.nofm >= MaxModules) Fail(151);
  ctx.glbmno[ctx.nofm++] = mno;
}

// ModRef = 0 | -k | sfModName Name
int InMod() {
  int64_t m = RInt();
  if (m <= 0) {
    if (m <= -ctx.nofm) Fail(151);  // compared unnegated: INT64_MIN has no negation
    return ctx.glbmno[-m];
  }
  if (m != sfModName) Fail(151);
  OPS::Name name;
  RName(name, false);
  int mno = EnterModule(name);
  AddFileModule(mno);
  return mno;
}

// Reference to a structure: -r for a predeclared one (1..13) or one read
// before in this file.
Struct RefStruct(int64_t tag) {
  // Bounded before negating: the most negative integer has no negation.
  if (tag >= 0 || tag <= -ctx.nofr) Fail(151);
  int r = static_cast<int>(-tag);
  bool preset = r <= LastPresetRef;
  if (!(preset || r >= FirstRef) || ctx.ref[r] == nullptr) Fail(151);
  return ctx.ref[r];
}

bool IsComplete(Struct typ) {
  int r = typ->ref - MaxRef;
  if (typ->ref < FirstRef) return true;  // predeclared
  return !(r >= FirstRef && r < ctx.nofr && ctx.ref[r] == typ && !complete[r]);
}

// Forms that no declared object, field or parameter can have.
bool IsNoValueForm(int form) {
  return form == formUndef || form == formString || form == formNil || form == formNoType;
}

// A structure stored by value inside another (element, field): a real type,
// and complete unless it is a pointer or procedure type, whose size is fixed
// before its body is read (List = POINTER TO Node; Node = RECORD next: List END
// reaches next while List is still being read).
void CheckByValue(Struct typ, bool openAllowed) {
  bool fixedSize = typ->form == formPointer || typ->form == formProcType;
  if (!(fixedSize || IsComplete(typ)) || IsNoValueForm(typ->form)) Fail(151);
  if (typ->comp == compOpenArray && !openAllowed) Fail(151);
}

void InStruct(Struct& typ);

// Signature = Struct {(sfValPar | sfVarPar) Struct Int Name} sfEnd
void InSign(int mno, Struct& res, Object& par) {
  InStruct(res);
  if (res->form == formUndef || res->form == formString || res->form == formNil) Fail(151);
  Object last = nullptr;
  par = nullptr;
  for (;;) {
    int64_t tag = RInt();
    if (tag == sfEnd) break;
    if (tag != sfValPar && tag != sfVarPar) Fail(151);
    Object p = NewObj();
    p->mnolev = -mno;
    p->mode = tag == sfValPar ? omVar : omVarPar;
    p->leaf = true;
    InStruct(p->typ);
    if (IsNoValueForm(p->typ->form)) Fail(151);
    p->adr = RInt();
    RName(p->name, false);
    if (last == nullptr) par = p; else last->link = p;
    last = p;
  }
}

// Field = (sfField | sfReadOnlyField) Struct Name Int | sfHiddenPtr Int | sfHiddenProc Int
Object InFld(Struct rec, int64_t tag) {
  Object fld = NewObj();
  fld->mode = omField;
  int64_t width;
  if (tag == sfField || tag == sfReadOnlyField) {
    fld->vis = tag == sfField ? visExported : visReadOnly;
    InStruct(fld->typ);
    CheckByValue(fld->typ, false);
    RName(fld->name, false);
    width = fld->typ->size > 0 ? fld->typ->size : 0;
  } else {
    SetName(fld->name, tag == sfHiddenPtr ? "@ptr" : "@proc");
    fld->typ = undftyp;
    fld->vis = visInternal;
    width = tag == sfHiddenPtr ? OPM::PointerSize : OPM::ProcSize;
  }
  fld->adr = RInt();
  if (fld->adr < 0 || fld->adr > rec->size || width > rec->size - fld->adr) Fail(151);
  return fld;
}

// TProc = sfTProc Signature Name Int | sfHiddenTProc Int
Object InTProc(Struct rec, int mno, int64_t tag) {
  Object obj = NewObj();
  obj->mode = omTypeBoundProc;
  obj->mnolev = -mno;
  if (tag == sfTProc) {
    obj->conval = NewConst();
    obj->conval->intval = -1;
    InSign(mno, obj->typ, obj->link);
    if (obj->link == nullptr) Fail(151);  // the receiver comes first
    obj->vis = visExported;
    RName(obj->name, false);
  } else {
    SetName(obj->name, "@tproc");
    Object rcv = NewObj();
    rcv->mode = omVar;
    rcv->typ = undftyp;
    obj->link = rcv;
    obj->typ = undftyp;
    obj->vis = visInternal;
  }
  int64_t mthno = RInt();
  if (mthno < 0 || mthno >= rec->n) Fail(151);
  obj->adr = mthno * 65536;
  return obj;
}

// sfRecord Struct Int Int Int {Field} {TProc} sfEnd
void InRecord(Struct typ, int mno) {
  typ->form = formComp;
  typ->comp = compRecord;
  Struct base;
  InStruct(base);
  if (base == notyp) {
    base = nullptr;
  } else if (!IsComplete(base) || base->comp != compRecord) {
    Fail(151);
  }
  typ->BaseTyp = base;
  typ->extlev = 0;
  for (Struct b = base; b != nullptr; b = b->BaseTyp)
    if (++typ->extlev > MaxExtLev) Fail(233);
  typ->size = RInt();
  typ->align = RInt();
  typ->n = RInt();
  if (typ->size < 0 || typ->align < 0 || typ->align > INT32_MAX || typ->n < 0 ||
      typ->n > INT32_MAX / 2 || (base != nullptr && typ->n < base->n))
    Fail(151);
  Object last = nullptr, old;
  int64_t tag = RInt();
  for (; tag >= sfField && tag <= sfHiddenProc; tag = RInt()) {
    Object fld = InFld(typ, tag);
    fld->mnolev = -mno;
    InsertImport(fld, typ->link, old);  // the first field becomes root and list head
    if (old != nullptr && fld->vis != visInternal) Fail(151);
    if (last != nullptr) last->link = fld;
    last = fld;
  }
  for (; tag != sfEnd; tag = RInt()) {
    if (tag != sfTProc && tag != sfHiddenTProc) Fail(151);
    Object tp = InTProc(typ, mno, tag);
    InsertImport(tp, typ->link, old);
    if (old != nullptr && tp->vis != visInternal) Fail(151);
  }
}

void InArray(Struct typ, bool open) {
  typ->form = formComp;
  typ->comp = open ? compOpenArray : compArray;
  InStruct(typ->BaseTyp);
  Struct elem = typ->BaseTyp;
  CheckByValue(elem, open);
  if (open) {
    typ->n = elem->comp == compOpenArray ? elem->n + 1 : 0;
  } else {
    typ->n = RInt();
    int64_t esize = elem->size > 0 ? elem->size : 1;
    if (typ->n < 0 || typ->n > OPM::MaxIndex || typ->n > INT64_MAX / 4 / esize) Fail(151);
  }
  typSize(typ);
}

void InPointer(Struct typ) {
  typ->form = formPointer;
  typ->comp = compBasic;
  typ->size = OPM::PointerSize;
  typ->n = 0;
  InStruct(typ->BaseTyp);
  if (typ->BaseTyp->form != formComp) Fail(151);
}

// Body = sfPointer ... | sfArray ... | sfOpenArray ... | sfRecord ... | sfProcType Signature
void InBody(Struct typ, int mno, int64_t tag) {
  switch (tag) {
    case sfPointer: InPointer(typ); break;
    case sfArray: InArray(typ, false); break;
    case sfOpenArray: InArray(typ, true); break;
    case sfRecord: InRecord(typ, mno); break;
    case sfProcType:
      typ->form = formProcType;
      typ->comp = compBasic;
      typ->size = OPM::ProcSize;
      InSign(mno, typ->BaseTyp, typ->link);
      break;
    default: Fail(151);
  }
}

// True when typ already got its body from this very file: a second
// description of the same named type in one file is malformed.
bool ReadInThisFile(Struct typ) {
  int r = typ->ref - MaxRef;
  return r >= FirstRef && r < ctx.nofr && ctx.ref[r] == typ;
}

// A structure of another module already known under this name: the same
// structure is read anew, so that the type is one structure whichever files
// describe it.
Struct ReuseStruct(Object old) {
  bool typeName = old->mode == omType && old->typ != nullptr && old->typ->strobj == old &&
                  old->typ->ref >= FirstRef;
  if (!typeName || ReadInThisFile(old->typ)) Fail(151);
  Struct typ = old->typ;
  typ->link = nullptr;
  typ->sysflag = 0;
  typ->fpdone = false;
  typ->idfpdone = false;
  typ->extlev = 0;
  return typ;
}

// Compares a group of structures just completed with the objects known
// before under their names (step 7 of reading a structure).
void SettleGroup(int r) {
  for (int i = r; i < ctx.nofr; ++i) {
    Struct typ = ctx.ref[i];
    Object obj = typ->strobj;
    FPrintStr(typ);
    if (obj->name[0] != '\0') FPrintObj(obj);
    Object old = ctx.old[i];
    if (old == nullptr) {
      obj->history = ctx.self ? histRemoved : histSame;
      continue;
    }
    typ->strobj = old;
    bool pub = old->fprint != obj->fprint;
    bool priv = ctx.pvfp[i] != typ->pvfp;
    if (!ctx.self) {
      if (priv) old->history = histInconsistent;
      if (pub) FPrintErr(old, 249);
    } else if (old->mnolev < 0) {
      if (old->history != histInconsistent) {
        if (pub) old->history = histPublicChanged;
        else if (priv) old->history = histPrivateChanged;
      }
    } else if (pub) {
      old->history = histPublicChanged;
    } else if (priv) {
      old->history = histPrivateChanged;
    } else {
      old->history = old->vis == visInternal ? histSame : histInserted;
    }
  }
  ctx.minr = MaxRef;
}

// Struct = -ref | sfStruct ModRef Name [sfSysFlag Int] Body
void InStruct(Struct& typ) {
  int64_t tag = RInt();
  if (tag != sfStruct) {
    typ = RefStruct(tag);
    return;
  }
  if (ctx.nofr > LastRef) Fail(151);
  int r = ctx.nofr++;
  if (r < ctx.minr) ctx.minr = r;
  ctx.ref[r] = nullptr;  // still holds a structure of the previous file
  complete[r] = false;
  int mno = InMod();
  Object obj = NewObj(), old = nullptr;
  RName(obj->name, true);
  if (obj->name[0] != '\0') {
    InsertObject(mno, obj, old);
    if (old != nullptr) {
      FPrintObj(old);
      if (old->typ != nullptr) FPrintStr(old->typ);
      ctx.pvfp[r] = old->typ != nullptr ? old->typ->pvfp : 0;
      typ = ctx.self ? NewStr(formUndef, compBasic) : ReuseStruct(old);
    } else {
      typ = NewStr(formUndef, compBasic);
    }
  } else {
    typ = NewStr(formUndef, compBasic);
    Object ignored;
    if (!ctx.self) InsertObject(mno, obj, ignored);
  }
  typ->txtpos = OPM::errpos;
  ctx.ref[r] = typ;
  ctx.old[r] = old;
  typ->ref = r + MaxRef;
  typ->mno = mno;
  typ->allocated = true;
  typ->strobj = obj;
  obj->mode = omType;
  obj->typ = typ;
  obj->mnolev = -mno;
  obj->vis = visInternal;
  tag = RInt();
  if (tag == sfSysFlag) {
    int64_t flag = RInt();
    if (flag < INT32_MIN || flag > INT32_MAX) Fail(151);  // the field is an int
    typ->sysflag = static_cast<int>(flag);
    tag = RInt();
  }
  InBody(typ, mno, tag);
  complete[r] = true;
  if (r == ctx.minr) SettleGroup(r);
}

// form Value Name: the constant's value by its form.
void InConstant(Object obj, int form) {
  Const c = NewConst();
  obj->conval = c;
  obj->mode = omConst;
  obj->typ = ctx.ref[form];
  switch (form) {
    case formBool: c->intval = static_cast<unsigned char>(RCh()); if (c->intval > 1) Fail(151); break;
    case formChar: c->intval = static_cast<unsigned char>(RCh()); break;
    case formShortInt: case formInt: case formLongInt: c->intval = RInt(); break;
    case formReal: {
      float r;
      OPM::SymRReal(r);
      CheckRead();
      c->realval = r;
      c->intval = -1;
      break;
    }
    case formLongReal:
      OPM::SymRLReal(c->realval);
      CheckRead();
      c->intval = -1;
      break;
    case formSet: OPM::SymRSet(c->setval); CheckRead(); break;
    case formString: {
      c->ext = NewExt();
      int64_t n = 0;
      char ch;
      do {
        if (n == ExtLen) Fail(151);
        ch = RCh();
        c->ext[n++] = ch;
      } while (ch != '\0');
      c->intval2 = n;
      c->intval = -1;
      break;
    }
    case formNil: c->intval = 0; break;
    default: Fail(151);
  }
}

// Code text: Int n, then n bytes, kept counted (byte 0 holds n).
void InCode(Object obj) {
  int64_t n = RInt();
  if (n < 0 || n >= ExtLen) Fail(151);
  char* text = NewExt();
  text[0] = static_cast<char>(n);
  for (int64_t i = 1; i <= n; ++i) text[i] = RCh();
  obj->conval->ext = text;
}

void CompareWithCurrent(Object obj, Object old) {
  if (old->vis == visInternal) {
    old->history = histRemoved;
    return;
  }
  FPrintObj(old);
  if (obj->fprint != old->fprint || old->typ == nullptr) {
    old->history = histPublicChanged;
    return;
  }
  FPrintStr(obj->typ);
  FPrintStr(old->typ);
  old->history = obj->typ->pvfp == old->typ->pvfp ? histSame : histPrivateChanged;
}

void InTypeObj(int mno) {
  Struct typ;
  InStruct(typ);
  Object obj = typ->strobj;
  if (typ->ref < FirstRef || obj == nullptr || obj->name[0] == '\0' || typ->mno != mno) Fail(151);
  if (!ctx.self) obj->vis = visExported;
  FPrintObj(obj);
  if (ctx.self) {
    if (obj->vis == visInternal) obj->history = histRemoved;
    else if (obj->history == histInserted) obj->history = histSame;
  }
}

// Object = form Value Name | sfAlias Struct Name | (sfVar | sfReadOnlyVar) Struct Name
//        | (sfProc | sfInterruptProc) Signature Name | sfCodeProc Signature Int {byte} Name
void InObj(int mno) {
  int64_t tag = ctx.nextTag;
  if (tag == sfType) {
    InTypeObj(mno);
    return;
  }
  Object obj = NewObj();
  obj->mnolev = -mno;
  obj->vis = visExported;
  if (tag >= formBool && tag <= formNil) {
    InConstant(obj, static_cast<int>(tag));
  } else if (tag == sfAlias || tag == sfVar || tag == sfReadOnlyVar) {
    obj->mode = tag == sfAlias ? omType : omVar;
    if (tag == sfReadOnlyVar) obj->vis = visReadOnly;
    InStruct(obj->typ);
    if (IsNoValueForm(obj->typ->form) || obj->typ->comp == compOpenArray) Fail(151);
  } else if (tag == sfProc || tag == sfInterruptProc || tag == sfCodeProc) {
    obj->conval = NewConst();
    obj->conval->intval = -1;
    InSign(mno, obj->typ, obj->link);
    obj->mode = tag == sfProc ? omGlobalProc : tag == sfInterruptProc ? omInterruptProc : omCodeProc;
    if (tag == sfCodeProc) InCode(obj);
  } else {
    Fail(151);
  }
  RName(obj->name, false);
  FPrintObj(obj);
  if (obj->mode == omVar && !IsNamed(obj->typ)) FPrintMix(ctx.reffp, obj->typ->ref - MaxRef);
  Object old;
  InsertObject(mno, obj, old);
  if (ctx.self) {
    if (old != nullptr) CompareWithCurrent(obj, old);
    else obj->history = histRemoved;
  }
}

void ResetContext(const char* aliasName) {
  ctx.nofr = FirstRef;
  ctx.minr = MaxRef;
  ctx.nofm = 0;
  ctx.reffp = 0;
  ctx.self = std::strcmp(aliasName, "@self") == 0;
  for (Object& r : rightmost) r = nullptr;
}

// SymFile = sfModName Name {Object}, the tag byte already read by OPM.
// The first module is the file's own and must be the one asked for.
int ReadFile(const char* name) {
  if (RInt() != sfModName) Fail(151);
  OPS::Name own;
  RName(own, false);
  if (std::strcmp(own, name) != 0) Fail(151);
  int mno = EnterModule(own);
  AddFileModule(mno);
  for (;;) {
    ctx.nextTag = OPM::SymRInt();
    if (OPM::eofSF()) break;
    InObj(mno);
  }
  return mno;
}

void DeclareModule(const char* aliasName, Object scope, int mnolev, Object& obj) {
  Insert(aliasName, obj);
  obj->mode = omModule;
  obj->mnolev = mnolev;
  obj->typ = notyp;
  obj->scope = scope;
}

}  // namespace

void InsertImport(Object obj, Object& root, Object& old) {
  if (root == nullptr) {
    root = obj;
    old = nullptr;
    return;
  }
  const NameKey key(obj->name);
  Object ob0 = root;
  for (;;) {
    int c = CompareNames(key, ob0->name);
    if (c == 0) {
      old = ob0;
      return;
    }
    Object& next = c < 0 ? ob0->left : ob0->right;
    if (next == nullptr) {
      next = obj;
      obj->left = nullptr;
      obj->right = nullptr;
      old = nullptr;
      return;
    }
    ob0 = next;
  }
}

void Import(const char* aliasName, const char* name, bool& done) {
  Object obj;
  if (std::strcmp(name, "SYSTEM") == 0) {
    SYSimported = true;
    DeclareModule(aliasName, syslink, 0, obj);
    done = true;
    return;
  }
  ResetContext(aliasName);
  OPM::OldSym(name, done);
  if (!done) {
    if (ctx.self) {
      newsf = true;
      extsf = true;
      sfpresent = false;
    } else {
      OPM::err(152);
    }
    return;
  }
  int mno;
  try {
    mno = ReadFile(name);
  } catch (const BadSymFile&) {
    OPM::CloseOldSym();
    done = false;
    return;
  }
  OPM::CloseOldSym();
  if (mno != 0 && GlbMod[mno]->link == nullptr) Balance(GlbMod[mno]->right);
  DeclareModule(aliasName, GlbMod[mno]->right, -mno, obj);
  // The module's own head keeps its owner link; only imports point to their alias.
  if (mno != 0) GlbMod[mno]->link = obj;
}

}  // namespace OPT
