// The layout walk over a module: sizes of declared types and variables,
// method numbers, stamped names and static-link flags.
#include <cstring>

#include "OPM/OPM.h"
#include "OPV/OPV.h"

namespace OPV {

int stamp = 0;
int64_t recno = 0;
int nofExitLabels = 0;
bool assert_ = false, inxchk = false, mainprog = false, ansi = false;

namespace {

using OPT::Object;
using OPT::Struct;

constexpr int kNameLen = sizeof(OPS::Name) - 1;  // 31 characters
constexpr int kStampCut = 25;

// Appends "__" and a fresh stamp number. The name is cut to 25 characters, or
// to fewer when the number has more than four digits, so that the result still
// fits a name. Uniqueness comes from the number alone: it follows the last
// "__" and holds no "_", so two stamps never give the same text.
// The decimal digits of v, as printf's "%d" writes them, and their count. By
// hand: every local type and procedure of a module is stamped.
int Decimal(int v, char (&out)[16]) {
  char rev[16];
  int n = 0;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    rev[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  int k = 0;
  if (v < 0) out[k++] = '-';
  while (n > 0) out[k++] = rev[--n];
  out[k] = '\0';
  return k;
}

void Stamp(OPS::Name& name) {
  ++stamp;
  char digits[16];
  int nd = Decimal(stamp, digits);
  int cut = kNameLen - 2 - nd;
  if (cut > kStampCut) cut = kStampCut;
  if (cut < 0) cut = 0;
  int len = static_cast<int>(std::strlen(name));
  if (len > cut) len = cut;
  name[len] = '_';
  name[len + 1] = '_';
  std::memcpy(name + len + 2, digits, static_cast<size_t>(nd) + 1);
}

bool IsRecord(Struct typ) {
  return typ != nullptr && typ->form == OPT::formComp && typ->comp == OPT::compRecord;
}

bool HasBody(int mode) {
  switch (mode) {
    case OPT::omLocalProc: case OPT::omGlobalProc: case OPT::omCodeProc:
    case OPT::omInterruptProc: case OPT::omTypeBoundProc:
      return true;
    default:
      return false;
  }
}

uint64_t ProcFlags(Object proc) { return proc->conval != nullptr ? proc->conval->setval : 0; }

void Traverse(Object obj, Object outerScope, bool exported);

// Numbers a type-bound procedure: an override keeps its base's number, a new
// method continues after the receiver's inherited ones.
void GetTProcNum(Object obj) {
  int64_t savedPos = OPM::errpos;
  if (obj->scope != nullptr) OPM::errpos = obj->scope->adr;
  Struct rec = obj->link != nullptr ? obj->link->typ : nullptr;
  if (rec != nullptr && rec->form == OPT::formPointer) rec = rec->BaseTyp;
  if (IsRecord(rec)) {
    Object redef = nullptr;
    OPT::FindField(obj->name, rec->BaseTyp, redef);
    if (redef != nullptr && redef->mode == OPT::omTypeBoundProc) {
      obj->adr = redef->adr & ~int64_t{0xFFFF};
      if (!OPM::has(ProcFlags(obj), OPT::procRedefines)) OPM::err(119);
    } else {
      obj->adr += rec->n * 65536;
      ++rec->n;
    }
  }
  OPM::errpos = savedPos;
}

// Base records are numbered before their extensions.
void TraverseRecord(Struct typ) {
  if (typ->allocated) return;
  if (IsRecord(typ->BaseTyp)) {
    TraverseRecord(typ->BaseTyp);
    typ->n = typ->BaseTyp->n;
  }
  typ->allocated = true;
  Traverse(typ->link, typ->strobj, false);
}

void SizeDeclaredType(Struct typ) {
  TypSize(typ);
  if (typ->form == OPT::formPointer) typ = typ->BaseTyp;
  if (IsRecord(typ)) TraverseRecord(typ);
}

// Second pass only: names, owning scopes and procedure frames.
void SecondPass(Object obj, Object outerScope) {
  int mode = obj->mode;
  if ((mode == OPT::omType || mode == OPT::omLocalProc) && obj->mnolev > 0) Stamp(obj->name);
  if (mode == OPT::omVar || mode == OPT::omVarPar || mode == OPT::omType) obj->scope = outerScope;
  if (!HasBody(mode)) return;
  // A forward declaration never completed has no position of its own (its
  // scope never saw a body), so this reports where the module's declarations end.
  if (ProcFlags(obj) == 0) OPM::err(129);
  if (mode == OPT::omCodeProc) obj->adr = 1;
  Object head = obj->scope;
  if (head == nullptr) return;
  head->leaf = true;
  std::memcpy(head->name, obj->name, sizeof(OPS::Name));
  Stamp(head->name);
  if (head->mnolev > 1 && outerScope != nullptr) outerScope->leaf = false;
  Traverse(head->right, head, false);
}

void Visit(Object obj, Object outerScope, bool exported) {
  if (obj->name[0] == '@') {  // compiler-made objects get a C-safe, unique name
    obj->name[0] = '_';
    Stamp(obj->name);
  }
  obj->linkadr = 0;
  switch (obj->mode) {
    case OPT::omType:
      if ((obj->vis != OPT::visInternal) == exported) SizeDeclaredType(obj->typ);
      break;
    case OPT::omTypeBoundProc:
      GetTProcNum(obj);
      break;
    case OPT::omVar:
      TypSize(obj->typ);
      break;
    default:
      break;
  }
  if (!exported) SecondPass(obj, outerScope);
}

// In order over a name tree, so objects are visited in ascending name order.
void Traverse(Object obj, Object outerScope, bool exported) {
  if (obj == nullptr) return;
  Traverse(obj->left, outerScope, exported);
  Visit(obj, outerScope, exported);
  Traverse(obj->right, outerScope, exported);
}

}  // namespace

void Init() {
  stamp = 0;
  recno = 0;
  nofExitLabels = 0;
  assert_ = OPM::has(OPM::opt, OPM::optAssert);
  inxchk = OPM::has(OPM::opt, OPM::optIndexCheck);
  mainprog = OPM::has(OPM::opt, OPM::optMainProg);
  ansi = OPM::has(OPM::opt, OPM::optAnsi);
}

void AdrAndSize(OPT::Object topScope) {
  OPM::errpos = topScope->adr;
  topScope->leaf = true;
  Traverse(topScope->right, topScope, true);
  Traverse(topScope->right, topScope, false);
  const Struct basic[] = {OPT::chartyp, OPT::settyp, OPT::realtyp, OPT::inttyp,
                          OPT::linttyp, OPT::lrltyp, OPT::sinttyp, OPT::booltyp,
                          OPT::bytetyp, OPT::sysptrtyp};
  for (Struct typ : basic) typ->strobj->linkadr = 2;  // C names written as they are
}

}  // namespace OPV
