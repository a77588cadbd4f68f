// The unit's global state and the universe of predeclared identifiers with
// SYSTEM, built once in the permanent arena.
#include <cstring>

#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/arena.h"

namespace OPT {

// Builds the compiler's outermost scope and holds the pointers through which other code reaches
// the basic types. InitUniverse runs BuildUniverse once, which makes the nameless types, fills a
// tree with the SYSTEM names, detaches it into syslink, then fills a second tree under the same
// scope object. SetTargetSizes can later rewrite the sizes of those same type objects in place, so
// pointers to them stay valid.
Object topScope = nullptr;
Object universe = nullptr;
Object syslink = nullptr;

Struct undftyp = nullptr, bytetyp = nullptr, booltyp = nullptr, chartyp = nullptr,
       sinttyp = nullptr, inttyp = nullptr, linttyp = nullptr, realtyp = nullptr,
       lrltyp = nullptr, settyp = nullptr, stringtyp = nullptr, niltyp = nullptr,
       notyp = nullptr, sysptrtyp = nullptr;

Object GlbMod[MaxModules] = {};
int nofGmod = 0;
OPS::Name SelfName = {};
bool SYSimported = false;

namespace {
void NoTypSize(Struct) {}
}  // namespace
// Starts at a function that does nothing, so a call through it before another one is installed
// leaves the type unchanged and needs no null test.
TypSizeProc typSize = NoTypSize;

bool newsf = false, extsf = false, sfpresent = false, symNew = false, symExtended = false;
int64_t nofhdfld = 0;
ImpCtxt impCtxt = {};

namespace {

// A predeclared structure is born laid out and fingerprinted: its numbers are
// its form, so every compilation agrees on them without computing anything.
void MarkPredeclared(Struct typ, int form) {
  typ->ref = form;
  typ->allocated = true;
  typ->idfp = typ->pbfp = typ->pvfp = form;
  typ->idfpdone = typ->fpdone = true;
}

// Makes a type that no source text can name: its name object is not inserted in any scope, yet
// strobj is non-null as it is for the named types.
Struct InitStruct(int form) {
  Struct typ = NewStr(form, compBasic);
  typ->size = OPM::ByteSize;
  typ->strobj = NewObj();  // anonymous name object
  MarkPredeclared(typ, form);
  return typ;
}

// Ties name and type both ways, obj->typ and typ->strobj. The layout walk relies on the second
// link when it sets linkadr on the basic types' name objects.
Struct EnterTyp(const char* name, int form, int64_t size) {
  Object obj;
  Insert(name, obj);
  Struct typ = NewStr(form, compBasic);
  typ->size = size;
  obj->mode = omType;
  obj->vis = visExported;
  obj->typ = typ;
  typ->strobj = obj;
  MarkPredeclared(typ, form);
  return typ;
}

// Reads booltyp at the moment of the call, so BOOLEAN must be entered first.
void EnterBoolConst(const char* name, int64_t value) {
  Object obj;
  Insert(name, obj);
  obj->mode = omConst;
  obj->typ = booltyp;
  obj->conval = NewConst();
  obj->conval->intval = value;
}

// The procedure's number is stored in adr, and notyp must exist before the first call.
void EnterProc(const char* name, int num) {
  Object obj;
  Insert(name, obj);
  obj->mode = omStdProc;
  obj->typ = notyp;
  obj->adr = num;
}

struct StdProc {
  const char* name;
  int num;
};

// The insertion order fixes the shape of the trees, which the symbol files and
// the generator's walk observe; keep it.
constexpr StdProc kSystemProcs[] = {
    {"ADR", spAdr}, {"CC", spCC},         {"LSH", spLsh},       {"ROT", spRot},
    {"GET", spGet}, {"PUT", spPut},       {"GETREG", spGetReg}, {"PUTREG", spPutReg},
    {"BIT", spBit}, {"VAL", spVal},       {"NEW", spSysNew},    {"MOVE", spMove},
};
// NEW stands in both lists, as spSysNew and here as spNew; the two entries go into separate trees
// and so do not clash.
constexpr StdProc kUniverseProcs[] = {
    {"HALT", spHalt},   {"NEW", spNew},     {"ABS", spAbs},       {"CAP", spCap},
    {"ORD", spOrd},     {"ENTIER", spEntier}, {"ODD", spOdd},     {"MIN", spMin},
    {"MAX", spMax},     {"CHR", spChr},     {"SHORT", spShort},   {"LONG", spLong},
    {"SIZE", spSize},   {"INC", spInc},     {"DEC", spDec},       {"INCL", spIncl},
    {"EXCL", spExcl},   {"LEN", spLen},     {"COPY", spCopy},     {"ASH", spAsh},
    {"ASSERT", spAssert},
};

void BuildUniverse() {
  topScope = nullptr;
  OpenScope(0, nullptr);
  OPM::errpos = 0;

  undftyp = InitStruct(formUndef);
  // The undefined type is its own base, so following BaseTyp from it does not reach null.
  undftyp->BaseTyp = undftyp;
  notyp = InitStruct(formNoType);
  stringtyp = InitStruct(formString);
  niltyp = InitStruct(formNil);

  bytetyp = EnterTyp("BYTE", formByte, OPM::ByteSize);
  sysptrtyp = EnterTyp("PTR", formPointer, OPM::PointerSize);
  for (const StdProc& p : kSystemProcs) EnterProc(p.name, p.num);
  syslink = topScope->right;
  universe = topScope;
  // Empties the scope so that CHAR and what follows start a new tree. The SYSTEM objects stay
  // reachable through syslink alone, and universe sees the later names because it points to this
  // same scope object.
  topScope->right = nullptr;

  chartyp = EnterTyp("CHAR", formChar, OPM::CharSize);
  settyp = EnterTyp("SET", formSet, OPM::SetSize);
  realtyp = EnterTyp("REAL", formReal, OPM::RealSize);
  inttyp = EnterTyp("INTEGER", formInt, OPM::IntSize);
  linttyp = EnterTyp("LONGINT", formLongInt, OPM::LIntSize);
  lrltyp = EnterTyp("LONGREAL", formLongReal, OPM::LRealSize);
  sinttyp = EnterTyp("SHORTINT", formShortInt, OPM::SIntSize);
  booltyp = EnterTyp("BOOLEAN", formBool, OPM::BoolSize);
  EnterBoolConst("FALSE", 0);
  EnterBoolConst("TRUE", 1);
  for (const StdProc& p : kUniverseProcs) EnterProc(p.name, p.num);

  const Struct preset[] = {undftyp, bytetyp, booltyp, chartyp, sinttyp, inttyp, linttyp,
                           realtyp, lrltyp,  settyp,  stringtyp, niltyp, notyp,  sysptrtyp};
  // The place in the list is the slot: undftyp gets 0 and sysptrtyp 13. An added type needs the
  // bound 14 raised as well.
  for (int i = 0; i < 14; ++i) impCtxt.ref[i] = preset[i];
}

}  // namespace

void InitUniverse() {
  // A second call must not build new types, since types are compared by pointer, as in typ ==
  // undftyp.
  if (universe != nullptr) return;
  int64_t pos = OPM::errpos;  // the predeclared types are made at position 0
  UsePermanentArena(true);
  BuildUniverse();
  UsePermanentArena(false);
  OPM::errpos = pos;
}

// Call this after InitUniverse, which sets the pointers used here, and before any layout, because
// TypSize keeps a size once it is not -1.
void SetTargetSizes() {
  struct {
    Struct typ;
    int size;
  } const sizes[] = {
      {bytetyp, OPM::ByteSize},   {sysptrtyp, OPM::PointerSize}, {chartyp, OPM::CharSize},
      {settyp, OPM::SetSize},     {realtyp, OPM::RealSize},      {inttyp, OPM::IntSize},
      {linttyp, OPM::LIntSize},   {lrltyp, OPM::LRealSize},      {sinttyp, OPM::SIntSize},
      {booltyp, OPM::BoolSize},   {undftyp, OPM::ByteSize},      {notyp, OPM::ByteSize},
      {stringtyp, OPM::ByteSize}, {niltyp, OPM::ByteSize},
  };
  for (const auto& s : sizes) s.typ->size = s.size;
}

}  // namespace OPT
