// Sizes and alignments of types on the target, and record layout.
#include <cstdint>
#include <vector>

#include "OPC/OPC.h"
#include "OPM/OPM.h"
#include "OPV/OPV.h"

namespace OPV {

namespace {

using OPT::Struct;

// Composite types whose layout is under way, innermost last; nullptr marks a
// pointer crossed on the way down. A size stays -1 while its layout is under
// way, so a type reached again behind a pointer (a list node, a pointer to an
// array of the record) is laid out again there: it needs only the pointer's
// size, which is already set, and the outer layout then repeats the same
// result. Reached again with no pointer in between, the type contains itself
// (only a damaged table can say so), and that ends with error 58.
std::vector<Struct> underWay;

struct UnderWay {
  explicit UnderWay(Struct typ) { underWay.push_back(typ); }
  ~UnderWay() { underWay.pop_back(); }
  UnderWay(const UnderWay&) = delete;
  UnderWay& operator=(const UnderWay&) = delete;
};

bool ContainsItself(Struct typ) {
  for (auto it = underWay.rbegin(); it != underWay.rend(); ++it) {
    if (*it == nullptr) return false;
    if (*it == typ) return true;
  }
  return false;
}

int64_t MaxSize() { return OPM::MaxIndex > 0 ? OPM::MaxIndex : INT64_MAX; }

// a + b, or false when the sum leaves the target's address range.
bool AddSize(int64_t& a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r) || r > MaxSize()) return false;
  a = r;
  return true;
}

// Rounds a up to base, or false when the rounded offset leaves the range.
// Rounding adds at most base - 1, so checking that sum first keeps it exact.
bool AlignSize(int64_t& a, int64_t base) {
  int64_t room;
  if (__builtin_add_overflow(a, base - 1, &room)) return false;
  OPC::Align(a, base);
  return a <= MaxSize();
}

bool MulSize(int64_t& a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r) || r > MaxSize() || r < 0) return false;
  a = r;
  return true;
}

// Reports an overflowing size once, at the type, and leaves a harmless size so
// that enclosing types do not report it again.
void AddressOverflow(Struct typ) {
  OPM::Mark(242, typ->txtpos);
  typ->size = 1;
}

bool HasAlignment(Struct typ) {
  while (typ->form == OPT::formComp && typ->comp != OPT::compRecord) typ = typ->BaseTyp;
  switch (typ->form) {
    case OPT::formUndef: case OPT::formString: case OPT::formNil: case OPT::formNoType:
      return false;
    default:
      return true;
  }
}

// Alignment of a field or element; a type left undefined by an earlier error
// counts as bytes, so layout after an error never faults.
int64_t FieldAlign(Struct typ) { return HasAlignment(typ) ? OPC::Base(typ) : 1; }

// max when size >= max, else the smallest power of two >= size (1 for size <= 1).
int64_t NaturalAlignment(int64_t size, int64_t max) {
  if (size >= max) return max;
  int64_t a = 1;
  while (a < size) a *= 2;
  return a;
}

int64_t TailPadding(Struct rec) { return (rec->sysflag >> 8) & 0xFF; }

void RecordLayout(Struct typ) {
  int64_t offset = 0;
  int64_t align = OPM::RecAlign;
  Struct base = typ->BaseTyp;
  if (base != nullptr) {
    TypSize(base);
    // Fields of the extension may reuse the base's tail padding.
    offset = base->size - TailPadding(base);
    align = base->align & 0xFFFF;
  }
  for (OPT::Object fld = typ->link; fld != nullptr && fld->mode == OPT::omField; fld = fld->link) {
    TypSize(fld->typ);
    int64_t fa = FieldAlign(fld->typ);
    if (!AlignSize(offset, fa)) return AddressOverflow(typ);
    fld->adr = offset;
    if (!AddSize(offset, fld->typ->size)) return AddressOverflow(typ);
    if (fa > align) align = fa;
  }
  int64_t off0 = offset;
  if (offset == 0) offset = 1;  // an empty record occupies one byte
  if (OPM::RecSize == 0) align = NaturalAlignment(offset, OPM::RecAlign);
  if (!AlignSize(offset, align)) return AddressOverflow(typ);
  int64_t number = typ->align >> 16;
  if (typ->strobj == nullptr && number == 0) number = ++recno;
  typ->size = offset;
  typ->align = (number << 16) | (align & 0xFFFF);
  typ->sysflag = (typ->sysflag & 0xFF) | static_cast<int>((offset - off0) << 8);
}

void ArraySize(Struct typ) {
  Struct elem = typ->BaseTyp;
  TypSize(elem);
  int64_t size = elem->size;
  if (size < 0 || typ->n < 0 || !MulSize(size, typ->n)) return AddressOverflow(typ);
  typ->size = size;
}

void PointerSize(Struct typ) {
  typ->size = OPM::PointerSize;
  if (typ->BaseTyp == OPT::undftyp) {
    OPM::Mark(128, typ->n);  // the forward reference was never declared
  } else {
    UnderWay crossing(nullptr);
    TypSize(typ->BaseTyp);
  }
}

// The descriptor of an open array: its address and one LONGINT length per dimension.
void OpenArraySize(Struct typ) {
  Struct elem = typ->BaseTyp;
  TypSize(elem);
  int64_t size = elem->comp == OPT::compOpenArray ? elem->size : OPM::PointerSize;
  if (!AddSize(size, OPM::LIntSize)) return AddressOverflow(typ);
  typ->size = size;
}

}  // namespace

void TypSize(OPT::Struct typ) {
  if (typ == OPT::undftyp) {
    OPM::err(58);
    return;
  }
  if (typ->size != -1) return;
  if (typ->form == OPT::formPointer) return PointerSize(typ);
  if (typ->form == OPT::formProcType) {
    typ->size = OPM::ProcSize;
    return;
  }
  if (typ->form != OPT::formComp) return;  // basic types keep their preset size
  if (ContainsItself(typ)) {
    OPM::Mark(58, typ->txtpos);
    typ->size = 1;
    return;
  }
  UnderWay mark(typ);
  switch (typ->comp) {
    case OPT::compRecord: RecordLayout(typ); break;
    case OPT::compArray: ArraySize(typ); break;
    case OPT::compOpenArray: OpenArraySize(typ); break;
    default: typ->size = 1; break;
  }
}

int64_t OpenArrayDims(OPT::Struct typ) {
  // The walk sizes only variables' types, so the open array of a VAR parameter
  // or of a procedure type's parameter may still be unsized here.
  TypSize(typ);
  return (typ->size - OPM::PointerSize) / OPM::LIntSize;
}

}  // namespace OPV
