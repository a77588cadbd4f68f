// The layout walk over a module: method numbers, anonymous record numbers,
// stamped names and static-link flags, on declarations built as the parser does.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "OPV/OPV.h"
#include "build.h"

using namespace layout_test;

namespace {

class Walk : public testing::Test {
 protected:
  void SetUp() override {
    UseTarget(kX86_64);
    OPT::Init("M", 0);
    OPV::Init();
    OPM::StartPositions(0);
    OPM::noerr = true;
    module = OPT::topScope;
  }
  void TearDown() override { OPT::Close(); }
  OPT::Object module = nullptr;
};

OPT::Const Flags(uint64_t bits) {
  OPT::Const c = OPT::NewConst();
  c->setval = bits;
  return c;
}

constexpr uint64_t kBody = uint64_t{1} << OPT::procHasBody;
constexpr uint64_t kRedef = uint64_t{1} << OPT::procRedefines;

// PROCEDURE (r: recv) name; bound to rec, hung in rec's tree.
OPT::Object Method(OPT::Struct rec, OPT::Struct recv, const char* name, uint64_t flags, int64_t pos) {
  OPT::Object m = NewNamed(name, OPT::omTypeBoundProc, OPT::notyp);
  m->conval = Flags(flags);
  m->link = NewNamed("r", OPT::omVar, recv);
  OPT::OpenScope(1, m);
  m->scope->adr = pos;
  OPT::CloseScope();
  Hang(rec->link, m);
  return m;
}

// PROCEDURE name at the current level; its scope stays open for the caller.
OPT::Object OpenProc(const char* name, int mode, uint64_t flags = kBody) {
  OPT::Object p;
  OPT::Insert(name, p);
  p->mode = mode;
  p->typ = OPT::notyp;
  p->conval = Flags(flags);
  OPT::OpenScope(OPT::topScope->mnolev + 1, p);
  return p;
}

OPT::Object Var(const char* name, OPT::Struct typ) {
  OPT::Object v;
  OPT::Insert(name, v);
  v->mode = OPT::omVar;
  v->typ = typ;
  return v;
}

TEST_F(Walk, MethodNumbersInheritAndOverride) {
  // Base named Z0 so that name order visits the extensions first: bases must
  // still be numbered before them.
  OPT::Struct z0 = Record(nullptr, {{"f", OPT::inttyp}});
  DeclareType("Z0", z0);
  OPT::Struct a1 = Record(z0, {});
  DeclareType("A1", a1);
  OPT::Struct b2 = Record(a1, {});
  DeclareType("B2", b2);
  OPT::Object z0q = Method(z0, z0, "Q", kBody, 100);
  OPT::Object z0p = Method(z0, z0, "P", kBody, 200);
  OPT::Object a1p = Method(a1, Pointer(a1), "P", kBody | kRedef, 300);
  OPT::Object a1r = Method(a1, a1, "R", kBody, 400);
  OPT::Object b2q = Method(b2, b2, "Q", kBody, 5000);  // overrides without the flag
  std::string log = LogOf([&] { OPV::AdrAndSize(module); });
  EXPECT_EQ(z0p->adr >> 16, 0);
  EXPECT_EQ(z0q->adr >> 16, 1);
  EXPECT_EQ(a1p->adr >> 16, 0) << "an override keeps its base's number";
  EXPECT_EQ(a1r->adr >> 16, 2) << "a new method follows the inherited ones";
  EXPECT_EQ(b2q->adr >> 16, 1);
  EXPECT_EQ(z0->n, 2);
  EXPECT_EQ(a1->n, 3);
  EXPECT_EQ(b2->n, 3);
  EXPECT_NE(log.find("pos  5000  " + Err(119)), std::string::npos) << log;
  EXPECT_EQ(log.find(Err(119)), log.rfind(Err(119))) << log;
}

TEST_F(Walk, AnonymousRecordsNumberedExportedAndVariablesFirst) {
  OPT::Struct inT = Record(nullptr, {});
  DeclareType("T", Record(nullptr, {{"x", inT}}));             // internal: second pass
  OPT::Struct inE = Record(nullptr, {});
  DeclareType("E", Pointer(inE), OPT::visExported);            // first pass
  OPT::Struct inB = Record(nullptr, {});
  Var("b", inB);
  OPT::Struct inA = Record(nullptr, {});
  Var("a", inA);
  OPV::AdrAndSize(module);
  EXPECT_EQ(inE->align >> 16, 1);
  EXPECT_EQ(inA->align >> 16, 2) << "variables in name order";
  EXPECT_EQ(inB->align >> 16, 3);
  EXPECT_EQ(inT->align >> 16, 4);
  EXPECT_EQ(OPV::recno, 4);
  EXPECT_EQ(inT->align & 0xFFFF, 1);
  EXPECT_TRUE(OPM::noerr);
}

TEST_F(Walk, StampedNamesAndStaticLinkFrames) {
  Var("@for", OPT::inttyp);
  OPT::Object fill = OpenProc("Fill", OPT::omLocalProc);
  OPT::Object fillHead = OPT::topScope;
  OPT::Object x = Var("x", OPT::inttyp);
  DeclareType("L", OPT::inttyp)->mnolev = 1;
  OPT::Object put = OpenProc("Put", OPT::omLocalProc);
  OPT::Object putHead = OPT::topScope;
  OPT::CloseScope();
  OPT::CloseScope();
  OPT::Object code = OpenProc("Code", OPT::omCodeProc);
  OPT::CloseScope();
  OPV::AdrAndSize(module);

  OPT::Object forVar = module->right;  // the first object inserted is the root
  EXPECT_STREQ(forVar->name, "_for__1");
  EXPECT_STREQ(code->scope->name, "Code__2");
  EXPECT_STREQ(fill->name, "Fill") << "module-level procedures keep their names";
  EXPECT_STREQ(fillHead->name, "Fill__3");
  EXPECT_STREQ(put->name, "Put__5");  // after the local type L__4, in name order
  EXPECT_STREQ(putHead->name, "Put__5__6");
  EXPECT_EQ(code->adr, 1);
  EXPECT_FALSE(fillHead->leaf) << "Put is nested in Fill";
  EXPECT_TRUE(putHead->leaf);
  EXPECT_TRUE(module->leaf);
  EXPECT_EQ(x->scope, fillHead);
  EXPECT_EQ(forVar->scope, module);
  EXPECT_EQ(OPT::inttyp->strobj->linkadr, 2);
  EXPECT_EQ(OPT::sysptrtyp->strobj->linkadr, 2);
  EXPECT_TRUE(OPM::noerr);
}

TEST_F(Walk, StampsNeverCutIntoAClash) {
  // Long names alike in their first 25 characters, stamped across the step
  // from five to six digits: each result fits a name and all differ.
  OPV::stamp = 99990;
  std::set<std::string> want;
  for (int i = 0; i < 20; ++i) {
    std::string name = "@" + std::string(28, 'n') + std::to_string(10 + i);
    Var(name.c_str(), OPT::chartyp);
  }
  OPV::AdrAndSize(module);
  std::set<std::string> seen;
  std::function<void(OPT::Object)> collect = [&](OPT::Object o) {
    if (o == nullptr) return;
    collect(o->left);
    std::string s = o->name;
    EXPECT_LE(s.size(), 31u) << s;
    EXPECT_EQ(s[0], '_');
    seen.insert(s);
    collect(o->right);
  };
  collect(module->right);
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(OPV::stamp, 100010);
  EXPECT_TRUE(seen.count("_" + std::string(22, 'n') + "__100010")) << *seen.rbegin();
}

// The walk sizes the types of variables only: a VAR parameter's open array is
// still unsized afterwards, and its dimensions must come out right all the same.
TEST_F(Walk, OpenArrayDimensionsOfVarParametersNotReachedByTheWalk) {
  OpenProc("P", OPT::omLocalProc);
  OPT::Object a;
  OPT::Insert("a", a);
  a->mode = OPT::omVarPar;
  a->typ = OpenArray(OpenArray(OPT::chartyp));
  OPT::Object b = Var("b", OpenArray(OPT::chartyp));
  OPT::CloseScope();
  OPV::AdrAndSize(module);
  EXPECT_EQ(b->typ->size, 16) << "value parameters are sized by the walk";
  EXPECT_EQ(OPV::OpenArrayDims(a->typ), 2);
  EXPECT_EQ(a->typ->size, 24);
  EXPECT_EQ(OPV::OpenArrayDims(b->typ), 1);
  EXPECT_TRUE(OPM::noerr);
}

TEST_F(Walk, ForwardProcedureNeverGivenABody) {
  // The parser records the position where the module's declarations end; a
  // forward procedure's own scope never gets one.
  module->adr = 4321;
  OPT::Object fwd = OpenProc("F", OPT::omLocalProc, 0);
  OPT::CloseScope();
  std::string log = LogOf([&] { OPV::AdrAndSize(module); });
  EXPECT_NE(log.find("pos  4321  " + Err(129)), std::string::npos) << log;
  EXPECT_FALSE(OPM::noerr);
  EXPECT_EQ(fwd->scope->mnolev, 1);
}

}  // namespace
