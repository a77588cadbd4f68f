// Standard procedures, called the way the parser hands over their parameters.
#include "builder_fixture.h"

namespace opb_test {
namespace {

using namespace OPS;
using namespace OPT;

// StPar0 with the first parameter, StPar1 with the second, StParN with each
// further one, then StFct with the count; without parameters the procedure's
// own leaf travels.
Node CallStd(int fctno, std::vector<Node> args) {
  // x is both input and output of all the calls below: it starts as the first parameter, or as the
  // procedure's leaf, and ends as the finished expression or statement. The steps must run in this
  // order, because each one continues from the x the previous one left.
  Node x = args.empty() ? OPB::NewLeaf(NewObject("P", omStdProc, notyp)) : args[0];
  if (!args.empty()) OPB::StPar0(x, fctno);
  if (args.size() > 1) OPB::StPar1(x, args[1], fctno);
  // Parameters are numbered from 0, so the third one is passed with 2.
  for (size_t i = 2; i < args.size(); ++i) OPB::StParN(x, args[i], fctno, static_cast<int>(i));
  // StFct also runs when parameters are missing or in excess. It gets the count, and the rows with
  // errors 64 and 65 depend on that.
  OPB::StFct(x, fctno, static_cast<int>(args.size()));
  return x;
}

class StdProcs : public Builder {};

// One call and what it must fold to: value is compared with intval, and typ by its form alone.
struct ConstRow {
  const char* text;
  int fctno;
  std::vector<Node> args;
  int64_t value;
  Struct typ;
  std::vector<int> errors;
};

void CheckConst(const ConstRow& r) {
  ClearErrors();
  // The vector is copied but the nodes in it are shared, and the call may change them, so a row
  // should be checked just once.
  Node x = CallStd(r.fctno, r.args);
  // A failed ASSERT leaves this helper but not the loop that called it, so the remaining rows are
  // still checked.
  ASSERT_NE(x, nullptr) << r.text;
  EXPECT_EQ(x->class_, ncConst) << r.text;
  // Another class of node may have no conval. The mismatch is already recorded above, so the value
  // is simply skipped.
  if (x->class_ == ncConst) {
    EXPECT_EQ(x->conval->intval, r.value) << r.text;
  }
  EXPECT_EQ(FormName(x->typ->form), FormName(r.typ->form)) << r.text;
  EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
}

TEST_F(StdProcs, FunctionsOfConstants) {
  // ABS, SHORT and ASH rows show the result type following the value: 3 is a SHORTINT, 2^30 an
  // INTEGER and 2^62 a LONGINT. ORD and ENTIER have a fixed type, so 97 is an INTEGER and -2 a
  // LONGINT although both would fit a SHORTINT. After 203 or 208 the value is 1; after 220 it is
  // kept. ASH by a negative count shifts right, so -8 by -1 gives -4.
  const ConstRow rows[] = {
      {"ABS(-3)", spAbs, {Int(-3)}, 3, sinttyp, {}},
      {"ORD('a')", spOrd, {Char('a')}, 97, inttyp, {}},
      {"ENTIER(-1.5)", spEntier, {Real(-1.5)}, -2, linttyp, {}},
      {"ENTIER(2.0)", spEntier, {LReal(2.0)}, 2, linttyp, {}},
      {"CHR(65)", spChr, {Int(65)}, 65, chartyp, {}},
      {"CHR(256)", spChr, {Int(256)}, 256, chartyp, {220}},
      {"CHR(-1)", spChr, {Int(-1)}, -1, chartyp, {220}},
      {"SHORT(300)", spShort, {Int(300)}, 1, sinttyp, {203}},
      {"SHORT(100000)", spShort, {Int(100000)}, 1, sinttyp, {203}},
      {"SHORT(2^31)", spShort, {Int(int64_t{1} << 31)}, 1, inttyp, {203}},
      {"LONG(5)", spLong, {Int(5)}, 5, inttyp, {}},
      {"ODD(7)", spOdd, {Int(7)}, 1, booltyp, {}},
      {"CAP('z')", spCap, {Char('z')}, 'Z', chartyp, {}},
      {"ASH(1, 30)", spAsh, {Int(1), Int(30)}, int64_t{1} << 30, inttyp, {}},
      {"ASH(1, 62)", spAsh, {Int(1), Int(62)}, int64_t{1} << 62, linttyp, {}},
      {"ASH(1, 63)", spAsh, {Int(1), Int(63)}, 1, sinttyp, {208}},
      {"ASH(3, 62)", spAsh, {Int(3), Int(62)}, 1, sinttyp, {208}},
      {"ASH(-8, -1)", spAsh, {Int(-8), Int(-1)}, -4, sinttyp, {}},
      {"ASH(-1, 63)", spAsh, {Int(-1), Int(63)}, 1, sinttyp, {208}},
  };
  for (const auto& r : rows) CheckConst(r);
}

TEST_F(StdProcs, AshOn32BitTarget) {
  // The target is switched before the table, so the constants in the rows are already built under
  // it.
  UseTarget(kArmv7);
  // The limits move with the target: 2^30 is now a LONGINT where the 64-bit target makes it an
  // INTEGER, and a shift by 31 is already reported. ASH(3, 30) fails as well, since 3 * 2^30 is
  // more than 2^31 - 1.
  const ConstRow rows[] = {
      {"ASH(1, 30)", spAsh, {Int(1), Int(30)}, 1073741824, linttyp, {}},
      {"ASH(1, 31)", spAsh, {Int(1), Int(31)}, 1, sinttyp, {208}},
      {"ASH(3, 30)", spAsh, {Int(3), Int(30)}, 1, sinttyp, {208}},
      {"ASH(-1, 30)", spAsh, {Int(-1), Int(30)}, -1073741824, linttyp, {}},
  };
  for (const auto& r : rows) CheckConst(r);
  // The other tests expect the 64-bit target. This line is reached even after a failed row,
  // because an ASSERT in CheckConst returns only from CheckConst.
  UseTarget(kX86_64);
}

TEST_F(StdProcs, MinMaxSizeAndLen) {
  Struct rec = Record(nullptr, "R");
  // This hook sets a size for records alone, so the 24 expected for SIZE(R) can only come from
  // here.
  OPB::typSize = [](Struct t) {
    if (t->comp == compRecord) t->size = 24;
  };
  // The outer array has 3 elements and the inner one 4, so dimension 0 is 3 and dimension 1 is 4.
  Struct a34 = Array(Array(inttyp, 4), 3);
  // A rejected argument still yields a constant 1, so the caller has something to go on with. For
  // MAX and LEN it has the undefined type, for SIZE it is a SHORTINT. The LEN rows try a dimension
  // just below the range, one just above it, and 300, which does not even fit a SHORTINT.
  const ConstRow rows[] = {
      {"MIN(BOOLEAN)", spMin, {TypeNode(booltyp)}, 0, booltyp, {}},
      {"MAX(CHAR)", spMax, {TypeNode(chartyp)}, 255, chartyp, {}},
      {"MIN(CHAR)", spMin, {TypeNode(chartyp)}, 0, chartyp, {}},
      {"MIN(SHORTINT)", spMin, {TypeNode(sinttyp)}, -128, sinttyp, {}},
      {"MAX(INTEGER)", spMax, {TypeNode(inttyp)}, INT32_MAX, inttyp, {}},
      {"MIN(LONGINT)", spMin, {TypeNode(linttyp)}, INT64_MIN, linttyp, {}},
      {"MAX(SET)", spMax, {TypeNode(settyp)}, 63, inttyp, {}},
      {"MIN(SET)", spMin, {TypeNode(settyp)}, 0, inttyp, {}},
      {"MAX(5)", spMax, {Int(5)}, 1, undftyp, {110}},
      {"MAX(P)", spMax, {TypeNode(Pointer(rec))}, 1, undftyp, {111}},
      {"SIZE(INTEGER)", spSize, {TypeNode(inttyp)}, 4, sinttyp, {}},
      {"SIZE(LONGINT)", spSize, {TypeNode(linttyp)}, 8, sinttyp, {}},
      {"SIZE(R) through the hook", spSize, {TypeNode(rec)}, 24, sinttyp, {}},
      {"SIZE(ARRAY OF CHAR)", spSize, {TypeNode(OpenArray(chartyp))}, 1, sinttyp, {111}},
      {"SIZE(i)", spSize, {Var(inttyp)}, 1, sinttyp, {110}},
      {"LEN(ARRAY 10 OF CHAR)", spLen, {Var(Array(chartyp, 10))}, 10, sinttyp, {}},
      {"LEN(a, 0) of ARRAY 3, 4", spLen, {Var(a34), Int(0)}, 3, sinttyp, {}},
      {"LEN(a, 1) of ARRAY 3, 4", spLen, {Var(a34), Int(1)}, 4, sinttyp, {}},
      {"LEN(a, 2) of ARRAY 3, 4", spLen, {Var(a34), Int(2)}, 1, undftyp, {132}},
      {"LEN(a, -1)", spLen, {Var(a34), Int(-1)}, 1, undftyp, {132}},
      {"LEN(a, 300)", spLen, {Var(a34), Int(300)}, 1, undftyp, {132}},
      {"LEN(a, i)", spLen, {Var(a34), Var(sinttyp)}, 1, undftyp, {69}},
      {"LEN(i)", spLen, {Var(inttyp)}, 1, undftyp, {131}},
  };
  for (const auto& r : rows) CheckConst(r);
  EXPECT_TRUE(rec->pvused);
  UseTarget(kArmv7);
  // A set has 32 elements here, so the highest one is 31 instead of 63.
  CheckConst({"MAX(SET) on 32 bits", spMax, {TypeNode(settyp)}, 31, inttyp, {}});
  CheckConst({"MAX(LONGINT) on 32 bits", spMax, {TypeNode(linttyp)}, INT32_MAX, linttyp, {}});
  UseTarget(kX86_64);
}

TEST_F(StdProcs, LenOfOpenArrays) {
  Struct oo = OpenArray(OpenArray(chartyp));
  Node o = Var(oo, "o");
  // The length of an open array is not known at compile time, so LEN gives a node with the array
  // on the left and the dimension on the right instead of a constant.
  Node x = CallStd(spLen, {o});
  ASSERT_EQ(x->class_, ncDyadic);
  EXPECT_EQ(x->subcl, opLen);
  EXPECT_EQ(x->typ, linttyp);
  EXPECT_EQ(x->right->conval->intval, 0);
  Node elem = Var(oo, "o");
  // Index turns elem into o[i]. LEN then counts one dimension further on the array itself, so the
  // value of the index does not matter.
  OPB::Index(elem, Var(inttyp));
  x = CallStd(spLen, {elem});
  EXPECT_EQ(x->left->class_, ncVar) << "LEN(o[i]) strips the index";
  EXPECT_EQ(x->right->conval->intval, 1) << "LEN(o[i]) is LEN(o, 1)";
  x = CallStd(spLen, {Var(oo), Int(1)});
  EXPECT_EQ(x->subcl, opLen);
  EXPECT_EQ(x->right->conval->intval, 1);
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

// One call and the class of what it leaves behind. When a call is rejected early, this can be the
// class of the first argument or of the procedure's leaf, as with HALT(i) and HALT().
struct StatRow {
  const char* text;
  int fctno;
  std::vector<Node> args;
  int cls;                 // class of the statement node, -1 for none
  std::vector<int> errors;
};

void CheckStat(const StatRow& r) {
  ClearErrors();
  Node x = CallStd(r.fctno, r.args);
  // A negative class means that the call must leave no statement at all.
  if (r.cls < 0) {
    EXPECT_EQ(x, nullptr) << r.text;
  } else {
    ASSERT_NE(x, nullptr) << r.text;
    EXPECT_EQ(x->class_, r.cls) << r.text;
    // A statement has no value, so even a rejected call must come back with notyp.
    EXPECT_EQ(x->typ, notyp) << r.text;
  }
  EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
}

TEST_F(StdProcs, ProperProcedures) {
  Struct rec = Record(nullptr, "R");
  Struct p = Pointer(rec, "P");
  // These two pointer types need one and two lengths in NEW. The rows give them too few (65), too
  // many (64) and the right number.
  Struct popen = Pointer(OpenArray(chartyp));
  Struct popen2 = Pointer(OpenArray(OpenArray(inttyp)));
  Object roObj = NewObject("ro", omVar, inttyp, -1);
  roObj->vis = visReadOnly;
  // Makes a new leaf for the read-only variable on each call, so no two rows would share a node.
  auto ro = [&] { return OPB::NewLeaf(roObj); };
  Struct chars = Array(chartyp, 8);
  // INC converts a constant step to the variable's type, hence 203 for 300 on a SHORTINT, but
  // rejects a variable step of another type with 111. HALT(256) and ASSERT(b, 300) are both out of
  // range for a trap number. ASSERT(TRUE) vanishes, while ASSERT(FALSE) is known to fail, so it
  // becomes a plain trap and reports 99.
  const StatRow rows[] = {
      {"HALT(5)", spHalt, {Int(5)}, ncTrap, {}},
      {"HALT(256)", spHalt, {Int(256)}, ncConst, {218}},
      {"HALT(i)", spHalt, {Var(inttyp)}, ncVar, {69}},
      {"HALT()", spHalt, {}, ncProc, {65}},
      {"NEW(p)", spNew, {Var(p)}, ncAssign, {}},
      {"NEW(p) of an open array", spNew, {Var(popen)}, ncAssign, {65}},
      {"NEW(p, 10)", spNew, {Var(popen), Int(10)}, ncAssign, {}},
      {"NEW(p, 10, 20) one dimension", spNew, {Var(popen), Int(10), Int(20)}, ncAssign, {64}},
      {"NEW(p, 0)", spNew, {Var(popen), Int(0)}, ncAssign, {63}},
      {"NEW(p, 2, 3)", spNew, {Var(popen2), Int(2), Var(inttyp)}, ncAssign, {}},
      {"NEW(p, 2) of two dimensions", spNew, {Var(popen2), Int(2)}, ncAssign, {65}},
      {"NEW(p, 1.5)", spNew, {Var(popen), Real(1.5)}, ncAssign, {111}},
      {"NEW(p, 1) of a record", spNew, {Var(p), Int(1)}, ncAssign, {64}},
      {"NEW(i)", spNew, {Var(inttyp)}, ncAssign, {111}},
      {"NEW(PTR)", spNew, {Var(sysptrtyp)}, ncAssign, {111}},
      {"NEW(NIL)", spNew, {OPB::Nil()}, ncAssign, {112}},
      {"INC(i)", spInc, {Var(inttyp)}, ncAssign, {}},
      {"INC(i, j) other type", spInc, {Var(inttyp), Var(sinttyp)}, ncAssign, {111}},
      {"INC(s, 300)", spInc, {Var(sinttyp), Int(300)}, ncAssign, {203}},
      {"DEC(5)", spDec, {Int(5)}, ncAssign, {112}},
      {"INC(x) of a REAL", spInc, {Var(realtyp)}, ncAssign, {111}},
      {"INC(ro)", spInc, {ro()}, ncAssign, {76}},
      {"INCL(s, 63)", spIncl, {Var(settyp), Int(63)}, ncAssign, {}},
      {"INCL(s, 64)", spIncl, {Var(settyp), Int(64)}, ncAssign, {202}},
      {"EXCL(i, 1)", spExcl, {Var(inttyp), Int(1)}, ncAssign, {111}},
      {"EXCL(s, 1.5)", spExcl, {Var(settyp), Real(1.5)}, ncAssign, {111}},
      {"INCL(s)", spIncl, {Var(settyp)}, ncVar, {65}},
      {"COPY(\"abc\", s)", spCopy, {Str("abc"), Var(chars)}, ncAssign, {}},
      {"COPY('a', s)", spCopy, {Char('a'), Var(chars)}, ncAssign, {}},
      {"COPY(s, \"x\")", spCopy, {Var(chars), Str("xy")}, ncAssign, {112}},
      {"COPY(s, ints)", spCopy, {Var(chars), Var(Array(inttyp, 3))}, ncAssign, {111}},
      {"COPY(i, s)", spCopy, {Var(inttyp), Var(chars)}, ncAssign, {111}},
      {"ASSERT(TRUE)", spAssert, {Bool(true)}, -1, {}},
      {"ASSERT(FALSE)", spAssert, {Bool(false)}, ncTrap, {99}},
      {"ASSERT(b)", spAssert, {Var(booltyp)}, ncIfElse, {}},
      {"ASSERT(b, 7)", spAssert, {Var(booltyp), Int(7)}, ncIfElse, {}},
      {"ASSERT(b, 300)", spAssert, {Var(booltyp), Int(300)}, ncIfElse, {218}},
      {"ASSERT(b, i)", spAssert, {Var(booltyp), Var(inttyp)}, ncIfElse, {69}},
      {"ASSERT(1)", spAssert, {Int(1)}, -1, {120}},
      {"ASSERT(T)", spAssert, {TypeNode(booltyp)}, -1, {126}},
      {"ASSERT()", spAssert, {}, ncProc, {65}},
      {"ABS(i, j)", spAbs, {Var(inttyp), Var(inttyp)}, ncMonadic, {64}},
  };
  for (const auto& r : rows) {
    // ABS is a function, so its result carries a type and would fail the notyp check in CheckStat.
    // For this row just the errors are compared.
    if (r.cls == ncMonadic) {
      ClearErrors();
      CallStd(r.fctno, r.args);
      EXPECT_EQ(Errors(), r.errors) << r.text;
      continue;
    }
    CheckStat(r);
  }
}

TEST_F(StdProcs, StatementShapes) {
  Node i = Var(inttyp, "i");
  Node x = CallStd(spInc, {i});
  EXPECT_EQ(x->subcl, spInc);
  EXPECT_EQ(x->left, i);
  EXPECT_EQ(x->right->conval->intval, 1);
  EXPECT_EQ(x->right->typ, inttyp) << "INC(i) adds a 1 of i's type";
  Node l = Var(linttyp, "l");
  x = CallStd(spDec, {l, Int(5)});
  EXPECT_EQ(x->right->typ, linttyp) << "the constant takes the variable's type";
  Node s = Var(Array(chartyp, 4), "s");
  // COPY names the source first, but the node is an assignment, so the second parameter ends up on
  // the left.
  x = CallStd(spCopy, {Str("abc"), s});
  EXPECT_EQ(x->subcl, spCopy);
  EXPECT_EQ(x->left, s) << "COPY's destination is left";
  Struct popen2 = Pointer(OpenArray(OpenArray(inttyp)));
  Node n2 = Int(2), n3 = Int(3);
  // The lengths hang on the right side, chained through link in the order they were given.
  x = CallStd(spNew, {Var(popen2), n2, n3});
  EXPECT_EQ(x->right, n2);
  EXPECT_EQ(x->right->link, n3);
  // ASSERT(b) is built as an IF with a single arm that tests ~b and holds the trap.
  x = CallStd(spAssert, {Var(booltyp, "b")});
  EXPECT_EQ(x->subcl, spAssert);
  ASSERT_NE(x->left, nullptr);
  EXPECT_EQ(x->left->class_, ncIfArm);
  EXPECT_EQ(x->left->left->subcl, symNot) << "the arm tests ~b";
  Node trap = x->left->right;
  EXPECT_EQ(trap->class_, ncTrap);
  // Without a trap number the left side stays empty and the right side is 0. HALT(3), checked
  // below, has the same constant node on both sides.
  EXPECT_EQ(trap->left, nullptr);
  EXPECT_EQ(trap->right->conval->intval, 0);
  // The trap and the arm both record the current source position.
  EXPECT_EQ(trap->conval->intval, OPM::errpos);
  EXPECT_EQ(x->left->conval->intval, OPM::errpos);
  x = CallStd(spHalt, {Int(3)});
  EXPECT_EQ(x->left->conval->intval, 3);
  EXPECT_EQ(x->right, x->left);
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(StdProcs, System) {
  Node a = Var(linttyp, "a"), b = Var(linttyp, "b"), n = Var(inttyp, "n");
  // MOVE takes source, destination and length. Source and destination become the two sides of an
  // assignment, and the length is linked behind the source because the node has no third operand.
  Node x = CallStd(spMove, {a, b, n});
  EXPECT_EQ(x->class_, ncAssign);
  EXPECT_EQ(x->subcl, spMove);
  EXPECT_EQ(x->left, b) << "destination";
  EXPECT_EQ(x->right, a) << "source";
  EXPECT_EQ(a->link, n);
  Node v = Var(inttyp, "v");
  // GET takes the address first and the variable second, and the variable becomes the left side
  // because it receives the value.
  x = CallStd(spGet, {Int(100), v});
  EXPECT_EQ(x->left, v);
  EXPECT_EQ(x->right->typ, linttyp) << "a small constant address becomes LONGINT";
  x = CallStd(spVal, {TypeNode(inttyp), Var(settyp)});
  EXPECT_EQ(x->subcl, opVal);
  EXPECT_EQ(x->typ, inttyp);
  EXPECT_FALSE(OPB::NotVar(x)) << "VAL of a variable is a variable";
  // A shift keeps the type of its first operand, here SHORTINT.
  x = CallStd(spLsh, {Var(sinttyp), Int(2)});
  EXPECT_EQ(x->subcl, opLsh);
  EXPECT_EQ(x->typ, sinttyp);
  x = CallStd(spBit, {Var(linttyp), Int(3)});
  EXPECT_EQ(x->typ, booltyp);
  x = CallStd(spAdr, {Var(inttyp)});
  EXPECT_EQ(x->subcl, opAdr);
  EXPECT_EQ(x->typ, linttyp);
  // This has to come before the table below, whose rows produce errors on purpose.
  EXPECT_TRUE(Errors().empty()) << ErrorList();

  struct Row { const char* text; int fctno; std::vector<Node> args; std::vector<int> errors; };
  // Each row breaks one rule, and the result node is ignored. Among the codes, 65 stands for a
  // missing parameter, 69 for a variable where a constant is required, 112 for a constant where a
  // variable is required, and 111 for an operand of the wrong type.
  const Row rows[] = {
      {"GETREG(0, x)", spGetReg, {Int(0), Var(inttyp)}, {220}},
      {"PUTREG(r, x)", spPutReg, {Var(inttyp), Var(inttyp)}, {69}},
      {"CC(1)", spCC, {Int(1)}, {219}},
      {"CC(i)", spCC, {Var(inttyp)}, {69}},
      {"ADR(5)", spAdr, {Int(5)}, {127}},
      {"GET(1.5, x)", spGet, {Real(1.5), Var(inttyp)}, {111}},
      {"GET(a, 5)", spGet, {Var(linttyp), Int(5)}, {112}},
      {"PUT(a, r)", spPut, {Var(linttyp), Var(Record())}, {111}},
      {"LSH(r, 1)", spLsh, {Var(realtyp), Int(1)}, {111}},
      {"LSH(i)", spLsh, {Var(inttyp)}, {65}},
      {"ROT(i, 1.0)", spRot, {Var(inttyp), Real(1.0)}, {111}},
      {"VAL(5, x)", spVal, {Int(5), Var(inttyp)}, {110}},
      {"VAL(T, \"ab\")", spVal, {TypeNode(inttyp), Str("ab")}, {126}},
      {"MOVE(a, b)", spMove, {Var(linttyp), Var(linttyp)}, {65}},
      {"MOVE(a, b, 1.5)", spMove, {Var(linttyp), Var(linttyp), Real(1.5)}, {111}},
      {"ASH(1.5, 2)", spAsh, {Real(1.5), Int(2)}, {111}},
      {"ASH(i, 2.0)", spAsh, {Var(inttyp), Real(2.0)}, {111}},
      {"ORD(i)", spOrd, {Var(inttyp)}, {111}},
      {"ENTIER(i)", spEntier, {Var(inttyp)}, {111}},
      {"CHR(1.5)", spChr, {Real(1.5)}, {111}},
      {"SHORT(s)", spShort, {Var(sinttyp)}, {111}},
      {"LONG(x) of LONGREAL", spLong, {Var(lrltyp)}, {111}},
      {"ABS(T)", spAbs, {TypeNode(inttyp)}, {126}},
      {"INC(i, T)", spInc, {Var(inttyp), TypeNode(inttyp)}, {126}},
      {"NEW(T)", spNew, {TypeNode(Pointer(Record()))}, {126}},
      {"NEW(i, 16)", spSysNew, {Var(inttyp), Int(16)}, {111}},
      {"ADR()", spAdr, {}, {65}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    CallStd(r.fctno, r.args);
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

}  // namespace
}  // namespace opb_test
