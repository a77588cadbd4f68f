// Assignment compatibility, assignment and RETURN nodes, parameters and calls.
#include "builder_fixture.h"

namespace opb_test {
namespace {

using namespace OPS;
using namespace OPT;

// Adds nothing to Builder; it gives the tests below a suite name of their own.
class Assignment : public Builder {};

// R1 extends R0, and P0 and P1 point to them, so P1 counts as an extension of P0; PQ points to an
// unrelated record. Members are initialised in declaration order, so r0 has to stay before r1 and
// p0, and r1 before p1.
struct Hierarchy {
  Struct r0 = Record(nullptr, "R0"), r1 = Record(r0, "R1");
  Struct p0 = Pointer(r0, "P0"), p1 = Pointer(r1, "P1");
  Struct q = Pointer(Record(nullptr, "Q"), "PQ");
};

// Builds a procedure object with a constant of its own, because the static-link test reads flags
// from conval->setval, and hangs the parameters on its link field.
Object Proc(const char* name, int mode, Struct result, std::vector<Object> params, int level = 0) {
  Object p = NewObject(name, mode, result, level);
  p->conval = NewConst();
  // Going from last to first and prepending keeps the declared order: for {recv, arg}, arg is
  // linked first and recv then goes in front of it. The test i-- > 0 compares before it
  // decrements, so the unsigned index ends the loop cleanly and an empty list runs no step.
  for (size_t i = params.size(); i-- > 0;) {
    params[i]->link = p->link;
    p->link = params[i];
  }
  return p;
}

// Each row gives a destination type, a source node and the exact error numbers expected; an empty
// list means that the assignment is accepted.
TEST_F(Assignment, CompatibilityTable) {
  Hierarchy h;
  // These two types have the same signature but are separate structures. A variable of one is
  // refused for the other with 113, while a procedure such as good is compared by its signature.
  Struct proc = ProcType(inttyp, {Param("a", omVar, inttyp)});
  Struct proc2 = ProcType(inttyp, {Param("b", omVar, inttyp)});
  // The parameter is called x here and a in the type, and the row still expects no error, so names
  // do not count. The next two procedures differ in one point each: the result type gives 117, the
  // VAR mode of the parameter gives 115.
  Object good = Proc("good", omGlobalProc, inttyp, {Param("x", omVar, inttyp)});
  Object badResult = Proc("bad", omGlobalProc, booltyp, {Param("x", omVar, inttyp)});
  Object badParam = Proc("bad2", omGlobalProc, inttyp, {Param("x", omVarPar, inttyp)});
  // The lengths 5 and 6 sit on both sides of the limit: "abcde" has five characters plus the
  // closing 0X, so it needs six elements. It fits a6 and gives 114 for a5.
  Struct a5 = Array(chartyp, 5), a6 = Array(chartyp, 6), ints = Array(inttyp, 5);
  struct Row { const char* text; Struct dest; Node y; std::vector<int> errors; };
  const Row rows[] = {
      {"BYTE := BYTE", bytetyp, Var(bytetyp), {}},
      {"BYTE := CHAR", bytetyp, Var(chartyp), {}},
      {"BYTE := SHORTINT", bytetyp, Var(sinttyp), {}},
      {"BYTE := INTEGER", bytetyp, Var(inttyp), {113}},
      {"BOOLEAN := BOOLEAN", booltyp, Var(booltyp), {}},
      {"BOOLEAN := 1", booltyp, Int(1), {113}},
      {"CHAR := CHAR", chartyp, Char('a'), {}},
      {"CHAR := SHORTINT", chartyp, Var(sinttyp), {113}},
      {"CHAR := \"ab\"", chartyp, Str("ab"), {113}},
      {"SHORTINT := 100", sinttyp, Int(100), {}},
      {"SHORTINT := 1000", sinttyp, Int(1000), {113}},
      {"INTEGER := SHORTINT", inttyp, Var(sinttyp), {}},
      {"INTEGER := LONGINT", inttyp, Var(linttyp), {113}},
      {"LONGINT := INTEGER", linttyp, Var(inttyp), {}},
      {"LONGINT := REAL", linttyp, Var(realtyp), {113}},
      {"REAL := LONGINT", realtyp, Var(linttyp), {}},
      {"REAL := LONGREAL", realtyp, Var(lrltyp), {113}},
      {"LONGREAL := SHORTINT", lrltyp, Var(sinttyp), {}},
      {"LONGREAL := REAL", lrltyp, Var(realtyp), {}},
      {"SET := SET", settyp, Var(settyp), {}},
      {"SET := INTEGER", settyp, Var(inttyp), {113}},
      {"P0 := P0", h.p0, Var(h.p0), {}},
      {"P0 := NIL", h.p0, OPB::Nil(), {}},
      {"P0 := P1 (extension)", h.p0, Var(h.p1), {}},
      {"P1 := P0", h.p1, Var(h.p0), {113}},
      {"P0 := PQ", h.p0, Var(h.q), {113}},
      {"PTR := P1", sysptrtyp, Var(h.p1), {}},
      {"P0 := PTR", h.p0, Var(sysptrtyp), {113}},
      {"P0 := 0", h.p0, Int(0), {113}},
      {"proc := proc", proc, Var(proc), {}},
      {"proc := NIL", proc, OPB::Nil(), {}},
      {"proc := other type, same signature", proc, Var(proc2), {113}},
      {"proc := good", proc, OPB::NewLeaf(good), {}},
      {"proc := bad result", proc, OPB::NewLeaf(badResult), {117}},
      {"proc := bad parameter", proc, OPB::NewLeaf(badParam), {115}},
      {"proc := HALT", proc, OPB::NewLeaf(NewObject("HALT", omStdProc, notyp)), {113}},
      {"ARRAY 5 := same", a5, Var(a5), {}},
      {"ARRAY 5 := other array type", a5, Var(Array(chartyp, 5)), {113}},
      {"ARRAY 5 := \"abcde\"", a5, Str("abcde"), {114}},
      {"ARRAY 6 := \"abcde\"", a6, Str("abcde"), {}},
      {"ARRAY 5 := 'a'", a5, Char('a'), {}},
      {"ARRAY 5 OF INTEGER := \"ab\"", ints, Str("ab"), {113}},
      {"R0 := R1", h.r0, Var(h.r1), {}},
      {"R1 := R0", h.r1, Var(h.r0), {113}},
      {"open array := anything", OpenArray(chartyp), Str("ab"), {113}},
      {"NIL := NIL", niltyp, OPB::Nil(), {113}},
      {"undefined := 1", undftyp, Int(1), {}},
      {"INTEGER := undefined", inttyp, Var(undftyp), {}},
      {"INTEGER := T", inttyp, TypeNode(inttyp), {126}},
      {"INTEGER := P", inttyp, OPB::NewLeaf(good), {126}},
  };
  // Errors accumulate, so they are cleared before each row; otherwise a row would also show the
  // numbers of the rows before it. EXPECT lets the remaining rows run after a mismatch.
  for (const auto& r : rows) {
    ClearErrors();
    OPB::CheckAssign(r.dest, r.y);
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

// CheckAssign does more than test: it changes the type of a constant node in place. The literal 5
// becomes a LONGINT or an INTEGER depending on its destination, and 3 becomes a REAL. The BYTE
// destination is the exception, where the constant is expected to be a SHORTINT.
TEST_F(Assignment, ConstantsTakeTheDestinationType) {
  struct Row { Struct dest; Node y; int form; };
  const Row rows[] = {{linttyp, Int(5), formLongInt}, {inttyp, Int(5), formInt},
                      {lrltyp, Real(1.5), formLongReal}, {realtyp, Int(3), formReal},
                      {bytetyp, Int(3), formShortInt}};
  for (const auto& r : rows) {
    OPB::CheckAssign(r.dest, r.y);
    // The type is read from the row's node after the call, since the conversion shows up there and
    // not in a returned value.
    EXPECT_EQ(FormName(r.y->typ->form), FormName(r.form));
  }
  // Nothing clears the errors inside the loop, so this one check covers all rows.
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(Assignment, ProcedureValues) {
  Struct proc = ProcType(notyp);
  // A procedure at level 0 may be used as a value, and the assignment changes its mode from local
  // to global as a side effect.
  Object local = Proc("L", omLocalProc, notyp, {});
  OPB::CheckAssign(proc, OPB::NewLeaf(local));
  EXPECT_EQ(local->mode, omGlobalProc) << "its address is taken";
  // Level 1 places this procedure inside another one, so it may not be used as a value. The list
  // is not cleared between the two calls: exactly one 73 also shows that the first call reported
  // nothing.
  Object nested = Proc("N", omLocalProc, notyp, {}, 1);
  OPB::CheckAssign(proc, OPB::NewLeaf(nested));
  EXPECT_EQ(Errors(), std::vector<int>{73});
}

// Assign replaces the node passed to it by the assignment node, whose left is the destination and
// whose right is the value. The cases below look at how the left side is rewritten for records.
TEST_F(Assignment, AssignmentNodes) {
  Hierarchy h;
  Node x = Var(inttyp);
  OPB::Assign(x, Int(1));
  EXPECT_EQ(x->class_, ncAssign);
  EXPECT_EQ(x->subcl, 0);
  EXPECT_EQ(x->typ, notyp);
  EXPECT_TRUE(Errors().empty());

  // through a pointer the dynamic type may differ: an exact guard
  Node d = Var(h.p0);
  OPB::DeRef(d);
  Node src = Var(h.p0);
  OPB::DeRef(src);
  OPB::Assign(d, src);
  // ASSERT ends the test here on a mismatch, because the lines below follow left pointers that
  // exist only when the guard was inserted.
  ASSERT_EQ(d->left->class_, ncExactGuard);
  EXPECT_EQ(d->left->typ, h.r0);
  EXPECT_EQ(d->left->left->class_, ncDeref);
  // A VAR parameter of type R0 may stand for an R1 variable, so its dynamic type is as uncertain
  // as that behind a pointer and it gets the exact guard too.
  Node v = VarPar(h.r0);
  OPB::Assign(v, Var(h.r1));
  EXPECT_EQ(v->left->class_, ncExactGuard);
  Node plain = Var(h.r0);
  OPB::Assign(plain, Var(h.r0));
  EXPECT_EQ(plain->left->class_, ncVar) << "a record variable has its static type";
  // p(P1)^ := ...: the guard is dropped, the exact guard checks the dynamic type
  Node g = Var(h.p0);
  // With true as the last argument TypTest builds a guard, not a test, and g is then P0 viewed as
  // P1.
  OPB::TypTest(g, h.p1->strobj, true);
  OPB::DeRef(g);
  OPB::Assign(g, Var(h.r1));
  ASSERT_EQ(g->left->class_, ncExactGuard);
  // Counting down from the assignment: exact guard, dereference, variable. The type guard would
  // have stood between the last two, so finding the variable there shows that it was removed.
  EXPECT_EQ(g->left->left->left->class_, ncVar);
  EXPECT_TRUE(Errors().empty()) << ErrorList();

  Node s = Var(Array(chartyp, 8), "s");
  OPB::Assign(s, Str(""));
  EXPECT_EQ(s->left->class_, ncIndex) << "s := \"\" is s[0] := 0X";
  EXPECT_EQ(s->right->typ, chartyp);
  EXPECT_EQ(s->right->conval->intval, 0);

  // Both destinations are refused, a constant with 56 and a read-only variable with 76, yet an
  // assignment node is still expected, so the tree keeps its shape after an error.
  struct Row { const char* text; Node x; std::vector<int> errors; };
  Object ro = NewObject("ro", omVar, inttyp, -1);
  ro->vis = visReadOnly;
  const Row rows[] = {{"5 := 1", Int(5), {56}}, {"ro := 1", OPB::NewLeaf(ro), {76}}};
  for (const auto& r : rows) {
    ClearErrors();
    // Assign overwrites its first argument and the rows are const, so it works on a copy of the
    // node pointer.
    Node y = r.x;
    OPB::Assign(y, Int(1));
    EXPECT_EQ(y->class_, ncAssign);
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

// A null proc stands for the module body and a null expression for a plain RETURN. Function and
// proper procedure are told apart by the result type, notyp meaning none.
TEST_F(Assignment, Return) {
  Object proper = Proc("P", omLocalProc, notyp, {});
  Object function = Proc("F", omLocalProc, inttyp, {});
  struct Row { const char* text; Node x; Object proc; std::vector<int> errors; };
  const Row rows[] = {
      {"RETURN 1 in a proper procedure", Int(1), proper, {113}},
      {"RETURN in a function", nullptr, function, {124}},
      {"RETURN 1 in a function", Int(1), function, {}},
      {"RETURN TRUE in an INTEGER function", Bool(true), function, {113}},
      {"RETURN in a proper procedure", nullptr, proper, {}},
      {"RETURN 1 in the module body", Int(1), nullptr, {124}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.x;
    OPB::Return(x, r.proc);
    // Two rows start with a null x, and four expect an error; a return node tied to its procedure
    // must come out in every case.
    EXPECT_EQ(x->class_, ncReturn) << r.text;
    EXPECT_EQ(x->obj, r.proc) << r.text;
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

// The mode column decides how strict the match is: omVarPar is a VAR parameter, omVar a value
// parameter.
TEST_F(Assignment, ActualParameters) {
  Hierarchy h;
  Object ro = NewObject("ro", omVar, inttyp, -1);
  ro->vis = visReadOnly;
  Struct ints10 = Array(inttyp, 10), chars10 = Array(chartyp, 10);
  // The guard gives this node the static type P1, exactly that of the formal parameter, but as a
  // VAR argument it is still refused with 123.
  Node guarded = Var(h.p0);
  OPB::TypTest(guarded, h.p1->strobj, true);
  // Op turns expr into the sum, which is a value and not a variable. For an open array of CHAR the
  // sum gives 59, while the plain variable i gives 67.
  Node expr = Var(inttyp);
  OPB::Op(symPlus, expr, Var(inttyp));
  struct Row { const char* text; Node ap; int mode; Struct ftyp; std::vector<int> errors; };
  // A VAR record parameter accepts an extension, but a VAR pointer needs the same type: through a
  // VAR P0 the callee could store a pointer to a plain R0 in a P1 variable. The same holds for
  // arrays of pointers, where P1 elements pass for P0 by value but give 66 for VAR.
  const Row rows[] = {
      {"VAR i := 5", Int(5), omVarPar, inttyp, {122}},
      {"VAR i := ro", OPB::NewLeaf(ro), omVarPar, inttyp, {76}},
      {"VAR INTEGER := INTEGER", Var(inttyp), omVarPar, inttyp, {}},
      {"VAR LONGINT := INTEGER", Var(inttyp), omVarPar, linttyp, {123}},
      {"VAR R0 := R1", Var(h.r1), omVarPar, h.r0, {}},
      {"VAR R1 := R0", Var(h.r0), omVarPar, h.r1, {111}},
      {"VAR PTR := P1", Var(h.p1), omVarPar, sysptrtyp, {}},
      {"VAR P0 := P1", Var(h.p1), omVarPar, h.p0, {123}},
      {"VAR P1 := p(P1)", guarded, omVarPar, h.p1, {123}},
      {"VAR BYTE := CHAR", Var(chartyp), omVarPar, bytetyp, {}},
      {"VAR BYTE := INTEGER", Var(inttyp), omVarPar, bytetyp, {123}},
      {"VAR ARRAY OF BYTE := ARRAY 10 OF INTEGER", Var(ints10), omVarPar, OpenArray(bytetyp), {-301}},
      {"VAR ARRAY OF BYTE := ARRAY 10 OF CHAR", Var(chars10), omVarPar, OpenArray(bytetyp), {}},
      {"VAR ARRAY OF BYTE := INTEGER", Var(inttyp), omVarPar, OpenArray(bytetyp), {-301}},
      {"VAR ARRAY OF CHAR := ARRAY 10 OF CHAR", Var(chars10), omVarPar, OpenArray(chartyp), {}},
      {"VAR ARRAY OF CHAR := \"ab\"", Str("ab"), omVarPar, OpenArray(chartyp), {122}},
      {"ARRAY OF CHAR := \"abc\"", Str("abc"), omVar, OpenArray(chartyp), {}},
      {"ARRAY OF CHAR := 'a'", Char('a'), omVar, OpenArray(chartyp), {}},
      {"ARRAY OF CHAR := i + i", expr, omVar, OpenArray(chartyp), {59}},
      {"ARRAY OF CHAR := i", Var(inttyp), omVar, OpenArray(chartyp), {67}},
      {"ARRAY OF INTEGER := ARRAY 10 OF CHAR", Var(chars10), omVar, OpenArray(inttyp), {66}},
      {"ARRAY OF INTEGER := \"ab\"", Str("ab"), omVar, OpenArray(inttyp), {59}},
      {"ARRAY OF ARRAY OF CHAR := ARRAY 3, 4 OF CHAR", Var(Array(Array(chartyp, 4), 3)), omVar,
       OpenArray(OpenArray(chartyp)), {}},
      {"ARRAY OF ARRAY OF CHAR := ARRAY 3 OF CHAR", Var(Array(chartyp, 3)), omVar,
       OpenArray(OpenArray(chartyp)), {67}},
      {"ARRAY OF P0 := ARRAY 3 OF P1", Var(Array(h.p1, 3)), omVar, OpenArray(h.p0), {}},
      {"ARRAY OF P1 := ARRAY 3 OF P0", Var(Array(h.p0, 3)), omVar, OpenArray(h.p1), {113}},
      {"VAR ARRAY OF P0 := ARRAY 3 OF P1", Var(Array(h.p1, 3)), omVarPar, OpenArray(h.p0), {66}},
      {"LONGINT := 5", Int(5), omVar, linttyp, {}},
      {"SHORTINT := i", Var(inttyp), omVar, sinttyp, {113}},
      {"undefined formal", Int(5), omVarPar, undftyp, {}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    // OPB::Param is the check under test; the inner Param is the fixture's helper, which makes a
    // fresh formal parameter for the row.
    OPB::Param(r.ap, Param("f", r.mode, r.ftyp));
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

TEST_F(Assignment, ParameterLists) {
  // Builds a linked parameter list from back to front, so that it keeps the order of ps. All its
  // parameters share one name, which is enough for the rows that compare names.
  auto list = [](std::vector<std::pair<int, Struct>> ps, const char* name = "a") {
    Object head = nullptr;
    for (size_t i = ps.size(); i-- > 0;) {
      Object p = Param(name, ps[i].first, ps[i].second);
      p->link = head;
      head = p;
    }
    return head;
  };
  // ptSame differs from pt only in a parameter name and ptResult only in the result type, so the
  // rows below show that a nested signature is compared by structure.
  Struct pt = ProcType(inttyp, {Param("x", omVar, inttyp)});
  Struct ptSame = ProcType(inttyp, {Param("y", omVar, inttyp)});
  Struct ptResult = ProcType(booltyp, {Param("x", omVar, inttyp)});
  // Two separate structures with the same element type must count as equal.
  Struct open = OpenArray(chartyp), open2 = OpenArray(chartyp);
  // The names flag asks for parameter names to be compared as well: a against b gives 115 with it
  // and nothing without it.
  struct Row { const char* text; Object fp, ap; bool names; std::vector<int> errors; };
  const Row rows[] = {
      {"same", list({{omVar, inttyp}, {omVarPar, chartyp}}), list({{omVar, inttyp}, {omVarPar, chartyp}}), true, {}},
      {"fewer", list({{omVar, inttyp}, {omVar, inttyp}}), list({{omVar, inttyp}}), false, {116}},
      {"more", list({{omVar, inttyp}}), list({{omVar, inttyp}, {omVar, inttyp}}), false, {116}},
      {"type", list({{omVar, inttyp}}), list({{omVar, linttyp}}), false, {115}},
      {"mode", list({{omVar, inttyp}}), list({{omVarPar, inttyp}}), false, {115}},
      {"names", list({{omVar, inttyp}}, "a"), list({{omVar, inttyp}}, "b"), true, {115}},
      {"names ignored", list({{omVar, inttyp}}, "a"), list({{omVar, inttyp}}, "b"), false, {}},
      {"open arrays of one element type", list({{omVar, open}}), list({{omVar, open2}}), false, {}},
      {"procedure types alike", list({{omVar, pt}}), list({{omVar, ptSame}}), false, {}},
      {"procedure types, other result", list({{omVar, pt}}), list({{omVar, ptResult}}), false, {117}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    OPB::CheckParameters(r.fp, r.ap, r.names);
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
  // a procedure type that contains itself (only a corrupt symbol file makes one)
  Struct a = ProcType(notyp), b = ProcType(notyp);
  // Comparing a with b leads to their parameters, whose types are a and b again. The comparison
  // has to stop by itself, and it is expected to report a single 115 instead of recursing without
  // end.
  a->link = Param("x", omVar, a);
  b->link = Param("x", omVar, b);
  ClearErrors();
  OPB::CheckParameters(a->link, b->link, false);
  EXPECT_EQ(Errors(), std::vector<int>{115});
}

// Follows the order of a call: PrepCall finds the first formal parameter, Param checks an actual
// one against it, and Call builds the node.
TEST_F(Assignment, Calls) {
  Object x1 = Param("x", omVar, inttyp);
  Object proc = Proc("P", omGlobalProc, inttyp, {x1});
  Node x = OPB::NewLeaf(proc);
  Object fpar = nullptr;
  OPB::PrepCall(x, fpar);
  EXPECT_EQ(fpar, x1);
  Node ap = Int(3);
  OPB::Param(ap, fpar);
  // Call takes the whole formal list, not the current position, and the finished node keeps that
  // list in obj and the actual parameters in right.
  OPB::Call(x, ap, proc->link);
  EXPECT_EQ(x->class_, ncCall);
  EXPECT_EQ(x->typ, inttyp);
  EXPECT_EQ(x->right, ap);
  EXPECT_EQ(x->obj, x1);

  // For a procedure variable the formal parameters come from the link of its type, as there is no
  // procedure object to ask.
  Struct pt = ProcType(booltyp, {Param("y", omVar, inttyp)});
  x = Var(pt);
  OPB::PrepCall(x, fpar);
  EXPECT_EQ(fpar, pt->link);
  // No actual parameter is passed although the type has one, and no error is expected: Call does
  // not report the missing argument here.
  OPB::Call(x, nullptr, fpar);
  EXPECT_EQ(x->typ, booltyp) << "a procedure variable's call has the result type";
  EXPECT_TRUE(Errors().empty()) << ErrorList();

  struct Row { const char* text; Node x; };
  const Row rows[] = {{"i()", Var(inttyp)},
                      {"interrupt()", OPB::NewLeaf(Proc("I", omInterruptProc, notyp, {}))},
                      {"T()", TypeNode(pt)}};
  for (const auto& r : rows) {
    ClearErrors();
    Node y = r.x;
    OPB::PrepCall(y, fpar);
    // fpar still points to the formal parameter of pt when the first row starts, so PrepCall has
    // to reset it to null when it refuses the designator.
    EXPECT_EQ(fpar, nullptr) << r.text;
    EXPECT_EQ(y->typ, undftyp) << r.text;
    EXPECT_EQ(Errors(), std::vector<int>{121}) << r.text;
  }
}

TEST_F(Assignment, MethodCallsPassTheReceiver) {
  Hierarchy h;
  Object recv = Param("self", omVar, h.p0);
  Object arg = Param("n", omVar, inttyp);
  // The receiver is simply the first formal parameter of the method, ahead of the declared ones.
  Object m = Proc("M", omTypeBoundProc, notyp, {recv, arg});
  Node p = Var(h.p0, "p");
  // DeRef replaces the node it is given, so it works on x while p keeps the pointer node for the
  // comparisons below.
  Node x = p;
  OPB::DeRef(x);  // p.M selects through p^
  OPB::Field(x, m);
  x->subcl = 1;   // a super call keeps its mark
  Object fpar = nullptr;
  OPB::PrepCall(x, fpar);
  EXPECT_EQ(fpar, arg) << "the receiver is not an actual parameter of the list";
  EXPECT_EQ(x->left, p) << "a pointer receiver is passed as the pointer";
  Node ap = Int(1);
  // Call moves the receiver from the left of x to the head of the actual list: right becomes p,
  // and p links to ap. The obj field must then be recv, although the list passed in starts at arg.
  OPB::Call(x, ap, fpar);
  EXPECT_EQ(x->class_, ncCall);
  EXPECT_EQ(x->left->class_, ncProc);
  EXPECT_EQ(x->left->subcl, 1);
  EXPECT_EQ(x->right, p) << "receiver first";
  EXPECT_EQ(p->link, ap);
  EXPECT_EQ(x->obj, recv);
  EXPECT_TRUE(Errors().empty()) << ErrorList();

  // a pointer receiver needs a dereferenced designator
  Node r = Var(h.r0);
  OPB::Field(r, m);
  OPB::PrepCall(r, fpar);
  EXPECT_EQ(Errors(), std::vector<int>{71});
}

TEST_F(Assignment, CallsOfNestedProceduresNeedStaticLinks) {
  Object outer = Proc("Outer", omLocalProc, notyp, {}, 0);
  Object inner = Proc("Inner", omLocalProc, notyp, {}, 1);
  Object innermost = Proc("Innermost", omLocalProc, notyp, {}, 2);
  // Opens three nested scopes, owned by procedures of level 0, 1 and 2, so the code under test
  // runs as if inside Innermost at level 3.
  OpenScope(1, outer);
  OpenScope(2, inner);
  OpenScope(3, innermost);
  Object sibling = Proc("Sibling", omLocalProc, notyp, {}, 2);  // declared in Outer
  Node x = OPB::NewLeaf(sibling);
  Object fpar = nullptr;
  OPB::PrepCall(x, fpar);
  OPB::Call(x, nullptr, fpar);
  // procStaticLink is a bit number within setval, not a mask, hence the shift.
  const uint64_t bit = uint64_t{1} << procStaticLink;
  EXPECT_TRUE(innermost->conval->setval & bit);
  EXPECT_FALSE(inner->conval->setval & bit) << "one level out only";
  // Reaching two levels out adds the flag to Inner as well, the procedure passed on the way, while
  // Outer stays unmarked.
  OPB::StaticLink(2);
  EXPECT_TRUE(inner->conval->setval & bit);
  EXPECT_FALSE(outer->conval->setval & bit);
  // One close for each scope opened above, so that the scope stack is back where it was.
  CloseScope();
  CloseScope();
  CloseScope();
}

}  // namespace
}  // namespace opb_test
