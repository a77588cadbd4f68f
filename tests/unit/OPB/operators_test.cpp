// Operators on variables: the nodes built, the simplifications with one constant
// operand, the conversions that bring operands to one type, sets and IN.
#include "builder_fixture.h"

namespace opb_test {
namespace {

using namespace OPS;
using namespace OPT;

// Adds nothing to Builder; it only gives these tests a suite name of their own.
class Operators : public Builder {};

// The shape of a result: "v" the variable, "c=N" a constant, "op(l,r)" a node.
std::string Shape(Node x) {
  // Ends the recursion. A missing operand prints as nil, so a badly built tree fails with a
  // readable text instead of a null dereference.
  if (x == nullptr) return "nil";
  // Only intval is printed, so a constant whose value lives in realval or setval does not show it:
  // the real 0.0 appears as c=-1 and a set constant as c=0. Types are not printed either, which is
  // why the tests check typ separately where it matters.
  if (x->class_ == ncConst) return "c=" + std::to_string(x->conval->intval);
  if (x->class_ == ncVar) return x->obj->name;
  if (x->class_ == ncCall) return "call";
  std::string name;
  switch (x->class_) {
    case ncMonadic:
    case ncDyadic:
      // Monadic and dyadic nodes share one switch because both keep their operator in subcl. An
      // operator without a case prints its number, so an unexpected one still identifies itself in
      // the failure message.
      switch (x->subcl) {
        case symTimes: name = "*"; break;
        case symSlash: name = "/"; break;
        case symDiv: name = "DIV"; break;
        case symMod: name = "MOD"; break;
        case symAnd: name = "&"; break;
        case symOr: name = "OR"; break;
        case symPlus: name = "+"; break;
        case symMinus: name = "-"; break;
        case symEql: name = "="; break;
        case symLss: name = "<"; break;
        case symIn: name = "IN"; break;
        case symNot: name = "~"; break;
        case opAsh: name = "ash"; break;
        case opMask: name = "mask"; break;
        case opConv: name = "conv"; break;
        default: name = "op" + std::to_string(x->subcl); break;
      }
      break;
    case ncIndex: name = "index"; break;
    case ncRange: name = "range"; break;
    default: name = "class" + std::to_string(x->class_); break;
  }
  std::string s = name + "(" + Shape(x->left);
  // A monadic node has just a left operand. The other classes print both sides, so an absent right
  // operand shows up as nil.
  if (x->class_ != ncMonadic) s += "," + Shape(x->right);
  return s + ")";
}

// A bare call node that carries nothing but its result type. It serves as an operand that is
// neither a constant nor a variable.
Node Call(Struct result) {
  Node x = NewNode(ncCall);
  x->typ = result;
  return x;
}

TEST_F(Operators, SimplificationsWithOneConstant) {
  struct Row { const char* text; int op; bool constLeft; int64_t k; const char* shape; };
  // Powers of two turn into shifts and masks: 8 is 2^3, so times 8 shifts by 3 and DIV 8 by -3,
  // while MOD 8 masks with -8, which in two's complement clears the low three bits. By the same
  // rule MOD 1 masks with -1. A commutative operator accepts the constant on either side; 8 DIV i
  // and 0 - i must stay as they are.
  const Row rows[] = {
      {"i * 8", symTimes, false, 8, "ash(i,c=3)"},
      {"8 * i", symTimes, true, 8, "ash(i,c=3)"},
      {"i * 1", symTimes, false, 1, "i"},
      {"1 * i", symTimes, true, 1, "i"},
      {"i * 0", symTimes, false, 0, "c=0"},
      {"i * 6", symTimes, false, 6, "*(i,c=6)"},
      {"i * -8", symTimes, false, -8, "*(i,c=-8)"},
      {"i DIV 8", symDiv, false, 8, "ash(i,c=-3)"},
      {"i DIV 1", symDiv, false, 1, "i"},
      {"i DIV 3", symDiv, false, 3, "DIV(i,c=3)"},
      {"8 DIV i", symDiv, true, 8, "DIV(c=8,i)"},
      {"i MOD 8", symMod, false, 8, "mask(i,c=-8)"},
      {"i MOD 1", symMod, false, 1, "mask(i,c=-1)"},
      {"i MOD 6", symMod, false, 6, "MOD(i,c=6)"},
      {"i + 0", symPlus, false, 0, "i"},
      {"0 + i", symPlus, true, 0, "i"},
      {"i - 0", symMinus, false, 0, "i"},
      {"0 - i", symMinus, true, 0, "-(c=0,i)"},
  };
  for (const auto& r : rows) {
    ClearErrors();
    // Each row needs fresh nodes, because Op may return an operand itself as the result or hang it
    // into a new node.
    Node i = Var(inttyp, "i");
    Node k = Int(r.k);
    // The first operand of Op is also its output: x goes in as the left side and comes back as the
    // result. Swapping the two nodes here is what puts the constant on the left.
    Node x = r.constLeft ? k : i;
    OPB::Op(r.op, x, r.constLeft ? i : k);
    EXPECT_EQ(Shape(x), r.shape) << r.text;
    EXPECT_TRUE(Errors().empty()) << r.text << " " << ErrorList();
  }
  Node x = Int(0);
  OPB::Op(symTimes, x, Call(inttyp));
  EXPECT_EQ(Shape(x), "c=0") << "0 * f(y) drops the call";
}

TEST_F(Operators, ZeroDivisorsAreReportedAndTheNodeKept) {
  struct Row { int op; Struct typ; Node divisor; const char* shape; };
  // Error 205 does not stop the building, so the caller still gets a complete node. The divisors
  // are created once with the table, and a conversion may change them in place, as in the third
  // row; a row's node is therefore good for one use.
  const Row rows[] = {
      {symDiv, inttyp, Int(0), "DIV(i,c=0)"},
      {symMod, inttyp, Int(0), "MOD(i,c=0)"},
      {symSlash, inttyp, Int(0), "/(conv(i),c=-1)"},  // 0 became the real 0.0
      {symSlash, realtyp, Real(0.0), "/(i,c=-1)"},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = Var(r.typ, "i");
    OPB::Op(r.op, x, r.divisor);
    EXPECT_EQ(Shape(x), r.shape);
    EXPECT_EQ(Errors(), std::vector<int>{205});
  }
}

TEST_F(Operators, BooleanShortCuts) {
  struct Row { const char* text; bool constLeft; int op; bool k; const char* shape; };
  // A constant on the left decides the result or drops out, since b would either never be
  // evaluated or be the whole answer. On the right just the neutral constant drops out: folding b
  // & FALSE to FALSE would remove the evaluation of b.
  const Row rows[] = {
      {"TRUE & b", true, symAnd, true, "b"},
      {"FALSE & b", true, symAnd, false, "c=0"},
      {"b & TRUE", false, symAnd, true, "b"},
      {"b & FALSE keeps the node", false, symAnd, false, "&(b,c=0)"},
      {"FALSE OR b", true, symOr, false, "b"},
      {"TRUE OR b", true, symOr, true, "c=1"},
      {"b OR FALSE", false, symOr, false, "b"},
      {"b OR TRUE keeps the node", false, symOr, true, "OR(b,c=1)"},
  };
  for (const auto& r : rows) {
    Node b = Var(booltyp, "b");
    Node k = Bool(r.k);
    Node x = r.constLeft ? k : b;
    OPB::Op(r.op, x, r.constLeft ? b : k);
    EXPECT_EQ(Shape(x), r.shape) << r.text;
  }
  // The loop never clears the errors, so this one check covers all rows.
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(Operators, OperandsMeetInTheWiderType) {
  struct Row { Struct a, b; int form; bool convLeft, convRight; };
  // The wider operand sets the result type and the narrower one is wrapped in a conversion.
  // INTEGER + LONGINT gives a LONGINT node with a conversion on the left and a bare variable on
  // the right; equal types get no conversion at all.
  const Row rows[] = {
      {sinttyp, inttyp, formInt, true, false},   {inttyp, sinttyp, formInt, false, true},
      {inttyp, linttyp, formLongInt, true, false}, {linttyp, sinttyp, formLongInt, false, true},
      {linttyp, realtyp, formReal, true, false}, {realtyp, inttyp, formReal, false, true},
      {realtyp, lrltyp, formLongReal, true, false}, {lrltyp, sinttyp, formLongReal, false, true},
      {inttyp, inttyp, formInt, false, false},
  };
  for (const auto& r : rows) {
    Node x = Var(r.a, "a");
    OPB::Op(symPlus, x, Var(r.b, "b"));
    // The checks below follow left and right, so the test must stop here if the result is not a
    // dyadic node.
    ASSERT_EQ(x->class_, ncDyadic);
    EXPECT_EQ(FormName(x->typ->form), FormName(r.form));
    // The class is tested before subcl, since subcl can be read as a conversion operator only on a
    // monadic node.
    EXPECT_EQ(x->left->class_ == ncMonadic && x->left->subcl == opConv, r.convLeft)
        << FormName(r.a->form) << "+" << FormName(r.b->form);
    EXPECT_EQ(x->right->class_ == ncMonadic && x->right->subcl == opConv, r.convRight)
        << FormName(r.a->form) << "+" << FormName(r.b->form);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorList();
  // A constant operand is converted in place, not wrapped.
  Node x = Var(linttyp, "l");
  OPB::Op(symPlus, x, Int(5));
  EXPECT_EQ(x->right->class_, ncConst);
  EXPECT_EQ(x->right->typ, linttyp);
}

TEST_F(Operators, ConversionsCollapse) {
  // The variable node is kept in s, so that the comparisons below can prove the very same node
  // comes back and not just one of the same shape.
  Node s = Var(sinttyp, "s");
  Node x = s;
  OPB::Convert(x, inttyp);
  OPB::Convert(x, sinttyp);
  EXPECT_EQ(x, s) << "SHORTINT -> INTEGER -> SHORTINT removes both conversions";
  x = s;
  OPB::Convert(x, inttyp);
  OPB::Convert(x, linttyp);
  EXPECT_EQ(Shape(x), "conv(s)");
  EXPECT_EQ(x->typ, linttyp);
  EXPECT_EQ(x->left, s) << "a widening is retargeted, not stacked";
  Node l = Var(linttyp, "l");
  x = l;
  // Going through SHORTINT loses high bits that the step back to INTEGER cannot restore. Cut to 8
  // bits, 300 becomes 44, so dropping either conversion would change the value.
  OPB::Convert(x, sinttyp);
  OPB::Convert(x, inttyp);
  EXPECT_EQ(Shape(x), "conv(conv(l))") << "a narrowing keeps its truncation";
}

// ENTIER(SHORT(lr)) floors the REAL that SHORT rounded to: for lr = 0.99999999999
// that is 1, while ENTIER(lr) is 0, so the rounding conversion must stay.
TEST_F(Operators, RoundingToRealIsNotMerged) {
  Node lr = Var(lrltyp, "lr");
  Node x = lr;
  // The function is called in the parser's order: StPar0 takes the parameter, then StFct completes
  // the call with the parameter count.
  OPB::StPar0(x, spShort);
  OPB::StFct(x, spShort, 1);
  OPB::StPar0(x, spEntier);
  OPB::StFct(x, spEntier, 1);
  EXPECT_EQ(Shape(x), "conv(conv(lr))");
  EXPECT_EQ(x->typ, linttyp);
  // Shape prints both conversions alike, so the REAL in the middle has to be checked by its type.
  EXPECT_EQ(x->left->typ, realtyp);
  x = lr;
  OPB::Convert(x, realtyp);
  OPB::Convert(x, lrltyp);
  EXPECT_EQ(Shape(x), "conv(conv(lr))") << "LONG(SHORT(lr)) keeps the rounding too";
}

TEST_F(Operators, ConstantConversions) {
  struct Row { Node x; Struct to; int64_t i; double r; std::vector<int> errors; };
  // A constant is converted at once and no node is built. With 203 the value is replaced by 1 (1.0
  // for a real), whereas with 220 the number stays unchanged. Reals round down, so -1.5 gives -2.
  // The value 1e19 lies above 2^63 - 1, while -2^63 is exactly the lowest LONGINT and passes.
  const Row rows[] = {
      {Int(300), sinttyp, 1, 0, {203}},
      {Int(100), sinttyp, 100, 0, {}},
      {Int(5), lrltyp, -1, 5.0, {}},
      {Int(256), chartyp, 256, 0, {220}},
      {Int(-1), chartyp, -1, 0, {220}},
      {Real(-1.5), linttyp, -2, 0, {}},
      {LReal(1e19), linttyp, 1, 0, {203}},
      {LReal(-9223372036854775808.0), linttyp, INT64_MIN, 0, {}},
      {LReal(1e39), realtyp, -1, 1.0, {203}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.x;
    OPB::Convert(x, r.to);
    EXPECT_EQ(x->typ, r.to);
    EXPECT_EQ(Errors(), r.errors) << ErrorList();
    EXPECT_EQ(x->conval->intval, r.i);
    // An expected intval of -1 marks a real result and sends the row to the realval check. The row
    // converting -1 to CHAR comes through here as well, so its realval has to be 0.
    if (r.i == -1) {
      EXPECT_EQ(x->conval->realval, r.r);
    }
  }
}

TEST_F(Operators, StringComparisons) {
  Struct chars = Array(chartyp, 8);
  Node s = Var(chars, "s");
  Node x = s;
  OPB::Op(symEql, x, Str(""));
  EXPECT_EQ(Shape(x), "=(index(s,c=0),c=0)") << "s = \"\" compares s[0] with 0X";
  // Shape would print the same text for an integer 0, so the type is checked on its own.
  EXPECT_EQ(x->right->typ, chartyp);
  x = Str("");
  OPB::Op(symLss, x, Var(chars, "t"));
  EXPECT_EQ(Shape(x), "<(c=0,index(t,c=0))");
  x = Var(chars, "s");
  OPB::Op(symEql, x, Char('a'));
  EXPECT_EQ(x->right->typ, stringtyp) << "a character beside a string becomes a string";
  // An open array and a fixed one may be compared as strings; their lengths need not agree at this
  // point.
  x = Var(OpenArray(chartyp), "s");
  OPB::Op(symGeq, x, Var(chars, "t"));
  EXPECT_EQ(x->typ, booltyp);
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(Operators, OperandErrors) {
  Struct rec = Record(nullptr, "R");
  // Both sides of the array row use this same type, so the 107 expected there concerns the
  // operator and not a mismatch of types.
  Struct ints = Array(inttyp, 4);
  struct Row { const char* text; int op; Node x, y; std::vector<int> errors; };
  // Just the errors are compared, and their order counts: i OR b must report the type mismatch 100
  // before the operator error 95. An operand of undefined type adds no message of its own.
  const Row rows[] = {
      {"T + 1", symPlus, TypeNode(inttyp), Int(1), {126}},
      {"b * b", symTimes, Var(booltyp), Var(booltyp), {101}},
      {"b / b", symSlash, Var(booltyp), Var(booltyp), {102}},
      {"r DIV r", symDiv, Var(realtyp), Var(realtyp), {103}},
      {"r MOD 2.0", symMod, Var(realtyp), Real(2.0), {104}},
      {"i & i", symAnd, Var(inttyp), Var(inttyp), {94}},
      {"i OR b", symOr, Var(inttyp), Var(booltyp), {100, 95}},
      {"b + b", symPlus, Var(booltyp), Var(booltyp), {105}},
      {"ch - ch", symMinus, Var(chartyp), Var(chartyp), {106}},
      {"rec = rec", symEql, Var(rec), Var(rec), {107}},
      {"a = a (INTEGER arrays)", symEql, Var(ints), Var(ints), {107}},
      {"b < b", symLss, Var(booltyp), Var(booltyp), {108}},
      {"set < set", symLss, Var(settyp), Var(settyp), {108}},
      {"ch = 1", symEql, Var(chartyp), Int(1), {100}},
      {"i = set", symEql, Var(inttyp), Var(settyp), {100}},
      {"undefined + 1 says nothing", symPlus, Var(undftyp), Int(1), {}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.x;
    OPB::Op(r.op, x, r.y);
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
}

TEST_F(Operators, SetConstructorsAndMembership) {
  struct Row { const char* text; Node lo, hi; uint64_t set; std::vector<int> errors; };
  // The shift is done on a 64-bit unsigned value, because shifting a plain int by 63 would be
  // undefined.
  const uint64_t top = uint64_t{1} << 63;
  // Element n is bit n, so {1..3} is 2 + 4 + 8 = 14. Bounds in the wrong order are reported with
  // 201 but still yield the set of the swapped range. One bound outside 0..63 empties the whole
  // set, as in {62..64}, even though 62 and 63 are valid.
  const Row rows[] = {
      {"{3}", Int(3), nullptr, 8, {}},
      {"{63}", Int(63), nullptr, top, {}},
      {"{-1}", Int(-1), nullptr, 0, {202}},
      {"{64}", Int(64), nullptr, 0, {202}},
      {"{1..3}", Int(1), Int(3), 14, {}},
      {"{3..1}", Int(3), Int(1), 14, {201}},
      {"{0..63}", Int(0), Int(63), ~uint64_t{0}, {}},
      {"{32..63}", Int(32), Int(63), ~uint64_t{0} << 32, {}},
      {"{62..64}", Int(62), Int(64), 0, {202}},
  };
  for (const auto& r : rows) {
    ClearErrors();
    Node x = r.lo;
    // A null upper bound selects the constructor for a single element.
    if (r.hi == nullptr) OPB::SetElem(x);
    else OPB::SetRange(x, r.hi);
    EXPECT_EQ(x->class_, ncConst) << r.text;
    EXPECT_EQ(x->typ, settyp) << r.text;
    EXPECT_EQ(x->conval->setval, r.set) << r.text;
    EXPECT_EQ(Errors(), r.errors) << r.text << ": " << ErrorList();
  }
  // A variable element cannot be folded, so it becomes a conversion to SET, and a range with one
  // variable bound becomes a range node.
  Node x = Var(inttyp, "i");
  OPB::SetElem(x);
  EXPECT_EQ(Shape(x), "conv(i)");
  EXPECT_EQ(x->typ, settyp);
  x = Int(1);
  OPB::SetRange(x, Var(inttyp, "i"));
  EXPECT_EQ(Shape(x), "range(c=1,i)");
  // The last row of the loop left its 202 in the list, which would spoil the exact comparison
  // below.
  ClearErrors();
  x = Var(realtyp);
  OPB::SetElem(x);
  EXPECT_EQ(Errors(), std::vector<int>{93});

  struct InRow { int64_t k; uint64_t set; int64_t result; std::vector<int> errors; };
  // Membership of constants is decided at once. Elements 40 and 63 show that the upper half of the
  // 64 bits is tested too; 64 is reported and counts as not contained.
  const InRow ins[] = {
      {40, uint64_t{1} << 40, 1, {}}, {63, top, 1, {}}, {31, top, 0, {}}, {64, top, 0, {202}},
  };
  for (const auto& r : ins) {
    ClearErrors();
    Node e = Int(r.k);
    OPB::In(e, SetConst(r.set));
    EXPECT_EQ(e->class_, ncConst);
    EXPECT_EQ(e->typ, booltyp);
    EXPECT_EQ(e->conval->intval, r.result) << r.k;
    EXPECT_EQ(Errors(), r.errors) << ErrorList();
  }
  ClearErrors();
  x = Var(inttyp, "i");
  OPB::In(x, SetConst(1));
  // The set constant prints as c=0 because its value 1 is held in setval, not in intval.
  EXPECT_EQ(Shape(x), "IN(i,c=0)");
  x = Var(settyp);
  OPB::In(x, Var(inttyp));
  EXPECT_EQ(Errors(), std::vector<int>{92});
}

}  // namespace
}  // namespace opb_test
