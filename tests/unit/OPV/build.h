#pragma once
// Builds types and declarations the way the parser would, for layout tests,
// and selects a target by setting OPM's parameters directly.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "../common/log_of.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"

namespace layout_test {

struct Target {
  const char* name;
  int intSize, intAlign, lintSize, lintAlign, setSize, setAlign, lrealAlign, ptrSize, recSize,
      recAlign;
};

// The three built-in targets and a parameter-file target with natural record alignment.
constexpr Target kX86_64{"x86_64", 4, 4, 8, 8, 8, 8, 8, 8, 1, 1};
constexpr Target kArmv7{"armv7", 2, 2, 4, 4, 4, 4, 8, 4, 1, 1};
constexpr Target kGeneric{"generic", 2, 2, 4, 4, 4, 4, 4, 4, 1, 1};
constexpr Target kNatural{"natural", 4, 4, 8, 8, 8, 8, 8, 8, 0, 8};

inline void UseTarget(const Target& t) {
  OPM::ByteSize = OPM::CharSize = OPM::BoolSize = OPM::SIntSize = 1;
  OPM::CharAlign = OPM::BoolAlign = OPM::SIntAlign = 1;
  OPM::IntSize = t.intSize;
  OPM::IntAlign = t.intAlign;
  OPM::LIntSize = t.lintSize;
  OPM::LIntAlign = t.lintAlign;
  OPM::SetSize = t.setSize;
  OPM::SetAlign = t.setAlign;
  OPM::RealSize = OPM::RealAlign = 4;
  OPM::LRealSize = 8;
  OPM::LRealAlign = t.lrealAlign;
  OPM::PointerSize = OPM::PointerAlign = OPM::ProcSize = OPM::ProcAlign = t.ptrSize;
  OPM::RecSize = t.recSize;
  OPM::RecAlign = t.recAlign;
  OPM::MaxLInt = t.lintSize == 8 ? INT64_MAX : (int64_t{1} << (8 * t.lintSize - 1)) - 1;
  OPM::MinLInt = -OPM::MaxLInt - 1;
  OPM::MaxIndex = OPM::MaxLInt;
  OPM::MaxSet = 8 * t.setSize - 1;
  OPT::InitUniverse();
  OPT::SetTargetSizes();
}

// Hangs obj in the name tree at root (as the symbol table orders it).
inline void Hang(OPT::Object& root, OPT::Object obj) {
  OPT::Object* at = &root;
  while (*at != nullptr) at = std::strcmp(obj->name, (*at)->name) < 0 ? &(*at)->left : &(*at)->right;
  *at = obj;
}

inline OPT::Object NewNamed(const char* name, int mode, OPT::Struct typ) {
  OPT::Object obj = OPT::NewObj();
  std::strncpy(obj->name, name, sizeof(OPS::Name) - 1);
  obj->mode = mode;
  obj->typ = typ;
  obj->leaf = true;
  return obj;
}

using Field = std::pair<const char*, OPT::Struct>;

// RECORD [(base)] fields END: the field list in declaration order, and the
// fields hung in the record's tree with the first one as root.
inline OPT::Struct Record(OPT::Struct base, std::initializer_list<Field> fields) {
  OPT::Struct rec = OPT::NewStr(OPT::formComp, OPT::compRecord);
  rec->BaseTyp = base;
  rec->extlev = base != nullptr ? base->extlev + 1 : 0;
  OPT::Object last = nullptr;
  for (const Field& f : fields) {
    OPT::Object fld = NewNamed(f.first, OPT::omField, f.second);
    if (last == nullptr) rec->link = fld; else { last->link = fld; Hang(rec->link, fld); }
    last = fld;
  }
  return rec;
}

inline OPT::Struct Array(OPT::Struct elem, int64_t n) {
  OPT::Struct a = OPT::NewStr(OPT::formComp, OPT::compArray);
  a->BaseTyp = elem;
  a->n = n;
  return a;
}

inline OPT::Struct OpenArray(OPT::Struct elem) {
  OPT::Struct a = OPT::NewStr(OPT::formComp, OPT::compOpenArray);
  a->BaseTyp = elem;
  a->n = elem->comp == OPT::compOpenArray ? elem->n + 1 : 0;
  return a;
}

inline OPT::Struct Pointer(OPT::Struct base) {
  OPT::Struct p = OPT::NewStr(OPT::formPointer, OPT::compBasic);
  p->BaseTyp = base;
  return p;
}

inline OPT::Struct ProcType() {
  OPT::Struct p = OPT::NewStr(OPT::formProcType, OPT::compBasic);
  p->BaseTyp = OPT::notyp;
  return p;
}

// Names a type: its name object in the module scope.
inline OPT::Object DeclareType(const char* name, OPT::Struct typ, int vis = OPT::visInternal) {
  OPT::Object obj;
  OPT::Insert(name, obj);
  obj->mode = OPT::omType;
  obj->typ = typ;
  obj->vis = vis;
  if (typ->strobj == nullptr) typ->strobj = obj;
  return obj;
}

inline OPT::Object FieldOf(OPT::Struct rec, const char* name) {
  OPT::Object res;
  OPT::FindField(name, rec, res);
  return res;
}

inline std::string Err(int n) { return "err " + std::to_string(n) + " "; }

}  // namespace layout_test
