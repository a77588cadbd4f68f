// Designators: leaves, dereference, index, fields, type tests and guards.
#include "builder_fixture.h"

namespace opb_test {
namespace {

using namespace OPS;
using namespace OPT;

class Designators : public Builder {};

TEST_F(Designators, LeavesByMode) {
  Object c = NewObject("c", omConst, sinttyp);
  // The object needs its own constant first, since the leaf's value is checked against it below.
  c->conval = NewConst();
  c->conval->intval = 5;
  Node k = OPB::NewLeaf(c);
  EXPECT_EQ(k->class_, ncConst);
  EXPECT_NE(k->conval, c->conval) << "a constant leaf has its own copy";
  EXPECT_EQ(k->conval->intval, 5);
  // A negative level stands for an imported object. Read-only needs both that and visReadOnly, as
  // the change to level 0 below shows.
  Object ro = NewObject("ro", omVar, inttyp, -1);
  ro->vis = visReadOnly;
  EXPECT_TRUE(OPB::NewLeaf(ro)->readonly) << "read-only export of an import";
  ro->mnolev = 0;
  EXPECT_FALSE(OPB::NewLeaf(ro)->readonly) << "the own module may write it";
  struct Row { int mode; int cls; };
  const Row rows[] = {{omVar, ncVar}, {omVarPar, ncVarPar}, {omType, ncType},
                      {omLocalProc, ncProc}, {omStdProc, ncProc}, {omCodeProc, ncProc}};
  for (const auto& r : rows) EXPECT_EQ(OPB::NewLeaf(NewObject("o", r.mode, inttyp))->class_, r.cls);
  EXPECT_TRUE(Errors().empty());
  // A module is no designator: 127 is reported, yet a usable ncVar node still comes back.
  Node m = OPB::NewLeaf(NewObject("M", omModule, notyp));
  EXPECT_EQ(m->class_, ncVar);
  EXPECT_EQ(Errors(), std::vector<int>{127});
}

TEST_F(Designators, Dereference) {
  Struct rec = Record(nullptr, "R");
  Struct ptr = Pointer(rec, "P");
  Node x = Var(ptr);
  OPB::DeRef(x);
  EXPECT_EQ(x->class_, ncDeref);
  EXPECT_EQ(x->typ, rec);
  EXPECT_TRUE(rec->pbused);
  struct Row { Node x; std::vector<int> errors; };
  // A constant gives 78, a variable that is no pointer 84, and the untyped system pointer, which
  // has no record to reach, 57.
  const Row rows[] = {{Int(1), {78}}, {Var(inttyp), {84}}, {Var(sysptrtyp), {57}}};
  for (const auto& r : rows) {
    ClearErrors();
    // Rows are const, so the call works on a local copy of the node.
    Node y = r.x;
    OPB::DeRef(y);
    EXPECT_EQ(Errors(), r.errors) << ErrorList();
  }
}

TEST_F(Designators, IndexBoundsAndErrors) {
  Struct fixed = Array(inttyp, 10), open = OpenArray(chartyp);
  struct Row { const char* text; Node a; Node i; std::vector<int> errors; Struct elem; };
  // Ten elements allow 0 to 9, so 9 passes and 10 gives 81. An open array has no length known
  // here, so 100000 passes and only the negative index is refused. For 5[0] two errors come in
  // order: 79 for indexing a constant, then 82 because its type is no array.
  const Row rows[] = {
      {"a[9]", Var(fixed), Int(9), {}, inttyp},
      {"a[10]", Var(fixed), Int(10), {81}, inttyp},
      {"a[-1]", Var(fixed), Int(-1), {81}, inttyp},
      {"o[-1]", Var(open), Int(-1), {81}, chartyp},
      {"o[100000]", Var(open), Int(100000), {}, chartyp},
      {"a[1.5]", Var(fixed), Real(1.5), {80}, inttyp},
      {"a[T]", Var(fixed), TypeNode(inttyp), {80}, inttyp},
      {"i[0]", Var(inttyp), Int(0), {82}, undftyp},
      {"5[0]", Int(5), Int(0), {79, 82}, undftyp},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.a;
    OPB::Index(x, r.i);
    // Even a failed index yields an ncIndex node; its type is undftyp when the operand was no
    // array.
    EXPECT_EQ(x->class_, ncIndex) << r.text;
    EXPECT_EQ(x->typ, r.elem) << r.text;
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
  Object ro = NewObject("ro", omVar, fixed, -2);
  ro->vis = visReadOnly;
  Node x = OPB::NewLeaf(ro);
  OPB::Index(x, Var(inttyp));
  EXPECT_TRUE(x->readonly) << "an element of read-only storage is read-only";
}

TEST_F(Designators, Fields) {
  Struct rec = Record(nullptr, "R");
  Object f = NewObject("f", omField, inttyp);
  Node x = Var(rec);
  OPB::Field(x, f);
  EXPECT_EQ(x->class_, ncField);
  EXPECT_EQ(x->obj, f);
  EXPECT_FALSE(x->readonly);
  // The record variable itself is writable here; the level and visibility of the field alone make
  // the result read-only.
  Object g = NewObject("g", omField, inttyp, -1);
  g->vis = visReadOnly;
  x = Var(rec);
  OPB::Field(x, g);
  EXPECT_TRUE(x->readonly);
  EXPECT_TRUE(Errors().empty());
  x = Var(rec);
  // A null field stands for a failed lookup: 83 is reported and the type becomes undefined.
  OPB::Field(x, nullptr);
  EXPECT_EQ(x->typ, undftyp);
  EXPECT_EQ(Errors(), std::vector<int>{83});
}

// R0 <- R1 <- R2: pointers P0, P1, P2 to them.
struct Hierarchy {
  // Members are initialized in declaration order, so a base must stand before its extension and
  // the records before the pointers. The names matter too: TypTest is given strobj, which an
  // unnamed type would not get from Record or Pointer.
  Struct r0 = Record(nullptr, "R0"), r1 = Record(r0, "R1"), r2 = Record(r1, "R2");
  Struct p0 = Pointer(r0, "P0"), p1 = Pointer(r1, "P1"), p2 = Pointer(r2, "P2");
};

TEST_F(Designators, TypeTestsAndGuards) {
  Hierarchy h;
  Struct other = Record(nullptr, "Q");
  Struct q = Pointer(other, "PQ");
  struct Row {
    const char* text;
    Node x;
    Struct t;
    bool guard;
    int cls;            // class of the result
    std::vector<int> errors;
  };
  // Error 85 means the tested type is no extension of the operand's type, 86 a pointer tested
  // against a record type, 87 an operand that can't be tested, such as a record that is not a VAR
  // parameter, and 112 a constant operand.
  const Row rows[] = {
      {"p0 IS P1", Var(h.p0), h.p1, false, ncMonadic, {}},
      {"p0 IS P2", Var(h.p0), h.p2, false, ncMonadic, {}},
      {"p1 IS P1 folds", Var(h.p1), h.p1, false, ncConst, {}},
      {"p1(P1) adds nothing", Var(h.p1), h.p1, true, ncVar, {}},
      {"p0(P2)", Var(h.p0), h.p2, true, ncGuard, {}},
      {"p2 IS P0", Var(h.p2), h.p0, false, ncVar, {85}},
      {"p0 IS PQ", Var(h.p0), q, false, ncVar, {85}},
      {"p0 IS R1", Var(h.p0), h.r1, false, ncVar, {86}},
      {"PTR(P1)", Var(sysptrtyp), h.p1, true, ncGuard, {}},
      {"varpar r0 IS R1", VarPar(h.r0), h.r1, false, ncMonadic, {}},
      {"r0 IS R1 (not VAR)", Var(h.r0), h.r1, false, ncVar, {87}},
      {"i IS P1", Var(inttyp), h.p1, false, ncVar, {87}},
      {"5 IS P1", Int(5), h.p1, false, ncConst, {112}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.x;
    OPB::TypTest(x, r.t->strobj, r.guard);
    EXPECT_EQ(x->class_, r.cls) << r.text;
    // The type is set even after an error: p2 IS P0 keeps class ncVar but becomes BOOLEAN.
    EXPECT_EQ(x->typ, r.guard ? r.t : booltyp) << r.text;
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
  // a test on a guarded designator is not folded: the guard may fail
  Node x = Var(h.p0);
  OPB::TypTest(x, h.p1->strobj, true);
  // The guard has already made the type P1, the same as in the row p1 IS P1 that folds to a
  // constant, so the type alone can't decide the folding.
  OPB::TypTest(x, h.p1->strobj, false);
  EXPECT_EQ(x->class_, ncMonadic);
  EXPECT_EQ(x->subcl, symIs);
}

}  // namespace
}  // namespace opb_test
