/*
 * Gives the tree builder's tests a controlled world: a log of reported errors, target parameters
 * set by hand, and short constructors for the objects, types and nodes that OPB calls take.
 * Builder::SetUp chooses the x86_64 target, opens a module and empties the log; TearDown closes
 * the module. The wrapped error routine appends to the one static vector behind Errors(), which
 * tests clear between cases and compare with the numbers they expect.
 */
#include "builder_fixture.h"

#include <sstream>

namespace opb_test {

std::vector<int>& Errors() {
  static std::vector<int> errors;
  return errors;
}

void ClearErrors() { Errors().clear(); }

std::string ErrorList() {
  std::ostringstream s;
  s << "{";
  for (size_t i = 0; i < Errors().size(); ++i) s << (i ? " " : "") << Errors()[i];
  s << "}";
  return s.str();
}

}  // namespace opb_test

// Every call of OPM::err from the tree builder lands here.
extern "C" void __wrap__ZN3OPM3errEi(int n) {
  opb_test::Errors().push_back(n);
  // Warnings come in as negative numbers: they are logged too but leave noerr set.
  if (n >= 0) OPM::noerr = false;
}

namespace opb_test {

static int64_t Max(int bytes) {
  // For 4 bytes this is 2^31 - 1 = 2147483647. Eight bytes need their own branch because 1 << 63
  // does not fit int64_t.
  return bytes >= 8 ? INT64_MAX : (int64_t{1} << (8 * bytes - 1)) - 1;
}

void UseTarget(const Target& t) {
  OPM::ByteSize = OPM::CharSize = OPM::BoolSize = OPM::SIntSize = 1;
  OPM::IntSize = t.intSize;
  OPM::LIntSize = t.lintSize;
  OPM::SetSize = t.setSize;
  OPM::RealSize = 4;
  OPM::LRealSize = 8;
  OPM::PointerSize = OPM::ProcSize = t.ptrSize;
  OPM::MaxSInt = Max(1);
  OPM::MaxInt = Max(t.intSize);
  OPM::MaxLInt = Max(t.lintSize);
  OPM::MinSInt = -OPM::MaxSInt - 1;
  OPM::MinInt = -OPM::MaxInt - 1;
  OPM::MinLInt = -OPM::MaxLInt - 1;
  OPM::MaxIndex = OPM::MaxLInt;
  // Set elements count from 0, one per bit, so 8 bytes give 63 and 4 bytes give 31.
  OPM::MaxSet = 8 * t.setSize - 1;
  OPM::MaxReal = 3.40282346E38;
  OPM::MaxLReal = 1.79769296342094E308;
  OPM::MinReal = -OPM::MaxReal;
  OPM::MinLReal = -OPM::MaxLReal;
  OPT::InitUniverse();
  OPT::SetTargetSizes();
}

void Builder::SetUp() {
  UseTarget(kX86_64);
  OPT::Init("Test", 0);
  OPM::noerr = true;
  OPM::errpos = 100;
  ClearErrors();
}

void Builder::TearDown() { OPT::Close(); }

OPT::Object NewObject(const char* name, int mode, OPT::Struct typ, int mnolev) {
  OPT::Object obj = OPT::NewObj();
  // At most sizeof - 1 bytes are copied, so a longer name is cut and the last byte stays as NewObj
  // left it.
  std::strncpy(obj->name, name, sizeof(OPS::Name) - 1);
  obj->mode = mode;
  obj->typ = typ;
  obj->mnolev = mnolev;
  obj->leaf = true;
  return obj;
}

OPT::Node Var(OPT::Struct typ, const char* name) {
  return OPB::NewLeaf(NewObject(name, OPT::omVar, typ));
}

OPT::Node VarPar(OPT::Struct typ, const char* name) {
  return OPB::NewLeaf(NewObject(name, OPT::omVarPar, typ));
}

OPT::Node TypeNode(OPT::Struct typ) {
  return OPB::NewLeaf(NewObject("T", OPT::omType, typ));
}

OPT::Node Int(int64_t v) { return OPB::NewIntConst(v); }
OPT::Node Real(double r) { return OPB::NewRealConst(r, OPT::realtyp); }
OPT::Node LReal(double r) { return OPB::NewRealConst(r, OPT::lrltyp); }

OPT::Node Char(int c) {
  OPT::Node x = OPB::NewIntConst(c);
  x->typ = OPT::chartyp;
  return x;
}

OPT::Node Str(const char* s) {
  // The length passed counts the terminating zero: "ab" gives 3.
  return OPB::NewString(s, static_cast<int64_t>(std::strlen(s)) + 1);
}

OPT::Node Bool(bool b) { return OPB::NewBoolConst(b); }

OPT::Node SetConst(uint64_t s) {
  OPT::Node x = OPB::EmptySet();
  x->conval->setval = s;
  return x;
}

OPT::Struct Array(OPT::Struct elem, int64_t n) {
  OPT::Struct t = OPT::NewStr(OPT::formComp, OPT::compArray);
  t->BaseTyp = elem;
  t->n = n;
  return t;
}

OPT::Struct OpenArray(OPT::Struct elem) {
  OPT::Struct t = OPT::NewStr(OPT::formComp, OPT::compOpenArray);
  t->BaseTyp = elem;
  return t;
}

static void Name(OPT::Struct t, const char* name) {
  if (name == nullptr) return;
  t->strobj = NewObject(name, OPT::omType, t);
}

OPT::Struct Record(OPT::Struct base, const char* name) {
  OPT::Struct t = OPT::NewStr(OPT::formComp, OPT::compRecord);
  t->BaseTyp = base;
  // A root record has level 0 and an extension one more than its base, so R0 <- R1 <- R2 get 0, 1,
  // 2.
  t->extlev = base != nullptr ? base->extlev + 1 : 0;
  Name(t, name);
  return t;
}

OPT::Struct Pointer(OPT::Struct base, const char* name) {
  OPT::Struct t = OPT::NewStr(OPT::formPointer, OPT::compBasic);
  t->BaseTyp = base;
  Name(t, name);
  return t;
}

OPT::Object Param(const char* name, int mode, OPT::Struct typ) {
  OPT::Object p = NewObject(name, mode, typ, 1);
  return p;
}

OPT::Struct ProcType(OPT::Struct result, std::vector<OPT::Object> params) {
  OPT::Struct t = OPT::NewStr(OPT::formProcType, OPT::compBasic);
  t->BaseTyp = result;
  // Linking from last to first leaves t->link at the first parameter: for {a, b}, b is linked
  // first, then a in front of it.
  for (size_t i = params.size(); i-- > 0;) {
    params[i]->link = t->link;
    t->link = params[i];
  }
  return t;
}

std::string FormName(int form) {
  // Indexed by form number, so the order must follow OPT's form constants.
  static const char* names[] = {"Undef", "Byte",   "Bool",   "Char",   "SInt",   "Int",
                                "LInt",  "Real",   "LReal",  "Set",    "String", "Nil",
                                "NoTyp", "Pointer", "ProcTyp", "Comp"};
  return form >= 0 && form <= 15 ? names[form] : "?";
}

}  // namespace opb_test
