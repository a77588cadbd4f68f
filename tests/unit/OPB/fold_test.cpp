// Constant folding of dyadic and monadic operators: value, type and errors, per
// operator and operand type, on a 64-bit and a 32-bit LONGINT target.
#include <cmath>

#include "builder_fixture.h"

namespace opb_test {
namespace {

// An operand or result: kind i INTEGER-family, r REAL, l LONGREAL, c CHAR,
// b BOOLEAN, s SET, S string, n NIL.
struct K {
  char kind;
  // Also holds the character code, the BOOLEAN as 0 or 1, and the bits of a SET.
  int64_t i = 0;
  double r = 0;
  const char* s = nullptr;
};
K I(int64_t v) { return {'i', v}; }
K R(double v) { return {'r', 0, v}; }
K L(double v) { return {'l', 0, v}; }
K C(int v) { return {'c', v}; }
K B(bool v) { return {'b', v}; }
// Bit n stands for element n, so {1,2} is 2 + 4 = 6. Element 63 makes i negative, but the cast
// back to uint64_t restores the same bits.
K S(uint64_t v) { return {'s', static_cast<int64_t>(v)}; }
K Txt(const char* v) { return {'S', 0, 0, v}; }
K N() { return {'n'}; }

OPT::Node Make(const K& k) {
  switch (k.kind) {
    case 'i': return Int(k.i);
    case 'r': return Real(k.r);
    case 'l': return LReal(k.r);
    case 'c': return Char(static_cast<int>(k.i));
    case 'b': return Bool(k.i != 0);
    case 's': return SetConst(static_cast<uint64_t>(k.i));
    case 'S': return Str(k.s);
    // Kind n lands here, and so would a mistyped kind, which would quietly test NIL.
    default: return OPB::Nil();
  }
}

constexpr int64_t kMin64 = INT64_MIN, kMax64 = INT64_MAX;
constexpr int64_t kMin32 = INT32_MIN, kMax32 = INT32_MAX;

struct FoldCase {
  const char* text;
  int op;
  K x, y;
  K result;     // expected value; its kind says which field to compare
  int form;     // expected form of the result
  // The exact sequence expected; empty means the operator must stay silent.
  std::vector<int> errors;
};

// Builds both operands, applies the operator and compares what it leaves in x. The log is cleared
// before the operands are made, so an operand that does not fit the current target shows up among
// the errors as well.
void Check(const FoldCase& c) {
  ClearErrors();
  OPT::Node x = Make(c.x);
  OPB::Op(c.op, x, Make(c.y));
  SCOPED_TRACE(c.text);
  EXPECT_EQ(Errors(), c.errors) << "errors " << ErrorList();
  // Fatal because conval is read below; it leaves only this Check, and the caller's loop goes on
  // with the next case.
  ASSERT_EQ(x->class_, OPT::ncConst);
  EXPECT_EQ(x->obj, nullptr);
  // Comparing names instead of numbers makes a failure message readable.
  EXPECT_EQ(FormName(x->typ->form), FormName(c.form));
  switch (c.result.kind) {
    case 'r':
    // Equality is exact, so the expected value must be rounded just as the folded one is.
    case 'l': EXPECT_EQ(x->conval->realval, c.result.r); break;
    case 's': EXPECT_EQ(x->conval->setval, static_cast<uint64_t>(c.result.i)); break;
    default: EXPECT_EQ(x->conval->intval, c.result.i); break;
  }
}

using namespace OPS;
using namespace OPT;

class Fold : public Builder {};

TEST_F(Fold, IntegerArithmeticOn64BitLongint) {
  // When a result does not fit, the left operand stays as the value and the operator's number is
  // reported: 206 for +, 207 for -, 204 for *, 203 for DIV, while a zero divisor gives 205. The
  // type then follows from the value left, so 5 DIV 0 is still SHORTINT. The products sit at the
  // limit: 3037000499 squared is 9223372030926249001 and fits, while 3037000500 squared is
  // 9223372037000250000, above MAX(LONGINT) = 9223372036854775807.
  const FoldCase cases[] = {
      {"100 + 100 widens to INTEGER", symPlus, I(100), I(100), I(200), formInt, {}},
      {"2147483647 + 1 fits LONGINT", symPlus, I(kMax32), I(1), I(int64_t{1} << 31), formLongInt, {}},
      {"MAX(LONGINT) + 1", symPlus, I(kMax64), I(1), I(kMax64), formLongInt, {206}},
      {"MIN(LONGINT) + -1", symPlus, I(kMin64), I(-1), I(kMin64), formLongInt, {206}},
      {"MIN(LONGINT) - 1", symMinus, I(kMin64), I(1), I(kMin64), formLongInt, {207}},
      {"MAX(LONGINT) - -1", symMinus, I(kMax64), I(-1), I(kMax64), formLongInt, {207}},
      {"-2147483647 - 2", symMinus, I(-kMax32), I(2), I(kMin32 - 1), formLongInt, {}},
      {"65536 * 65536", symTimes, I(65536), I(65536), I(int64_t{1} << 32), formLongInt, {}},
      {"3037000500 squared", symTimes, I(3037000500), I(3037000500), I(3037000500), formLongInt, {204}},
      {"-3037000499 * 3037000499", symTimes, I(-3037000499), I(3037000499), I(-3037000499ll * 3037000499ll), formLongInt, {}},
      {"MIN(LONGINT) * -1", symTimes, I(kMin64), I(-1), I(kMin64), formLongInt, {204}},
      {"MIN(LONGINT) * 1", symTimes, I(kMin64), I(1), I(kMin64), formLongInt, {}},
      {"2^62 * 2", symTimes, I(int64_t{1} << 62), I(2), I(int64_t{1} << 62), formLongInt, {204}},
      {"-2^62 * 2", symTimes, I(-(int64_t{1} << 62)), I(2), I(kMin64), formLongInt, {}},
      {"MIN(LONGINT) DIV -1", symDiv, I(kMin64), I(-1), I(kMin64), formLongInt, {203}},
      {"MIN(LONGINT) MOD -1", symMod, I(kMin64), I(-1), I(0), formShortInt, {}},
      {"MIN(LONGINT) DIV 2", symDiv, I(kMin64), I(2), I(kMin64 / 2), formLongInt, {}},
      {"5 DIV 0", symDiv, I(5), I(0), I(5), formShortInt, {205}},
      {"5 MOD 0", symMod, I(5), I(0), I(5), formShortInt, {205}},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(Fold, IntegerArithmeticOn32BitLongint) {
  // Rows hold plain values and nodes are made inside Check, so operands get their types under this
  // target.
  UseTarget(kArmv7);
  // LONGINT now ends at 2147483647, though the host still computes in 64 bits, so the limit has to
  // come from the target. 46341 * 46340 = 2147441940 fits; 46341 squared = 2147488281 does not.
  // INTEGER has 2 bytes here, so 32768 is already LONGINT.
  const FoldCase cases[] = {
      {"2147483647 + 1", symPlus, I(kMax32), I(1), I(kMax32), formLongInt, {206}},
      {"-2147483647 - 2", symMinus, I(-kMax32), I(2), I(-kMax32), formLongInt, {207}},
      {"65536 * 65536", symTimes, I(65536), I(65536), I(65536), formLongInt, {204}},
      {"MIN(LONGINT) * -1", symTimes, I(kMin32), I(-1), I(kMin32), formLongInt, {204}},
      {"MIN(LONGINT) DIV -1", symDiv, I(kMin32), I(-1), I(kMin32), formLongInt, {203}},
      {"32767 + 1 leaves INTEGER", symPlus, I(32767), I(1), I(32768), formLongInt, {}},
      {"46341 * 46340", symTimes, I(46341), I(46340), I(46341ll * 46340), formLongInt, {}},
      {"46341 * 46341", symTimes, I(46341), I(46341), I(46341), formLongInt, {204}},
  };
  for (const auto& c : cases) Check(c);
  UseTarget(kX86_64);
}

TEST_F(Fold, RealArithmetic) {
  // Computed in float on purpose: 1.0 / 3.0 in double has other low bits and would fail the exact
  // comparison.
  const float third = 1.0f / 3.0f;
  // Two integers divided by / give REAL, and LONGREAL wins over both REAL and integers. Overflow
  // in LONGREAL keeps the left operand, but 3E38 * 2 = 6E38, beyond the REAL limit of about
  // 3.4E38, leaves 1.0 instead. A quotient that is too large, 1E300 / 1E-10, reports the same 205
  // as division by zero.
  const FoldCase cases[] = {
      {"1 / 3 in 32-bit precision", symSlash, I(1), I(3), R(third), formReal, {}},
      {"1 / 0", symSlash, I(1), I(0), R(1.0), formReal, {205}},
      {"1.0 / 0.0", symSlash, R(1.0), R(0.0), R(1.0), formReal, {205}},
      {"0.0 / 0.0 is no NaN", symSlash, R(0.0), R(0.0), R(0.0), formReal, {205}},
      {"1.5 * 2", symTimes, R(1.5), I(2), R(3.0), formReal, {}},
      {"2 + 0.5 takes REAL", symPlus, I(2), R(0.5), R(2.5), formReal, {}},
      {"1000 + 0.5D0 takes LONGREAL", symPlus, I(1000), L(0.5), L(1000.5), formLongReal, {}},
      {"1.5 + 1.5D0", symPlus, R(1.5), L(1.5), L(3.0), formLongReal, {}},
      {"3E38 * 2 beyond REAL", symTimes, R(3e38), R(2.0), R(1.0), formReal, {204}},
      {"1E308 * 10", symTimes, L(1e308), L(10.0), L(1e308), formLongReal, {204}},
      {"1.7E308 + 1.7E308", symPlus, L(1.7e308), L(1.7e308), L(1.7e308), formLongReal, {206}},
      {"-1.7E308 - 1.7E308", symMinus, L(-1.7e308), L(1.7e308), L(-1.7e308), formLongReal, {207}},
      {"1E300 / 1E-10", symSlash, L(1e300), L(1e-10), L(1e300), formLongReal, {205}},
      {"6 / 4.0", symSlash, I(6), R(4.0), R(1.5), formReal, {}},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(Fold, SetsBooleansAndRelations) {
  // Element 63, the highest one with 8-byte sets; a 32-bit or signed computation would show here.
  const uint64_t top = uint64_t{1} << 63;
  // On sets * is intersection, + union, - difference and / symmetric difference: 6 * 12 is {1,2}
  // with {2,3}, which leaves {2} = 4. A character compared with a string counts as a string of
  // length one. The literal "\xff" "b" is split because b is a hex digit and would otherwise join
  // the escape; as a signed char 0xFF would sort below 'a'.
  const FoldCase cases[] = {
      {"{1,2} * {2,3}", symTimes, S(6), S(12), S(4), formSet, {}},
      {"{1,2} + {63}", symPlus, S(6), S(top), S(top | 6), formSet, {}},
      {"{1,2} - {2}", symMinus, S(6), S(4), S(2), formSet, {}},
      {"{1,2} / {2,63}", symSlash, S(6), S(top | 4), S(top | 2), formSet, {}},
      {"{63} = {63}", symEql, S(top), S(top), B(true), formBool, {}},
      {"TRUE & FALSE", symAnd, B(true), B(false), B(false), formBool, {}},
      {"FALSE OR TRUE", symOr, B(false), B(true), B(true), formBool, {}},
      {"\"abc\" < \"abd\"", symLss, Txt("abc"), Txt("abd"), B(true), formBool, {}},
      {"\"ab\" < \"abc\"", symLss, Txt("ab"), Txt("abc"), B(true), formBool, {}},
      {"\"\\xff\" > \"a\" unsigned", symGtr, Txt("\xff" "b"), Txt("ab"), B(true), formBool, {}},
      {"\"ab\" = 'a'", symEql, Txt("ab"), C('a'), B(false), formBool, {}},
      {"'a' < \"ab\"", symLss, C('a'), Txt("ab"), B(true), formBool, {}},
      {"'a' >= 'b'", symGeq, C('a'), C('b'), B(false), formBool, {}},
      {"3 = 3.0", symEql, I(3), R(3.0), B(true), formBool, {}},
      {"1.5 > 1", symGtr, R(1.5), I(1), B(true), formBool, {}},
      {"-1 <= MIN(INTEGER)", symLeq, I(-1), I(kMin32), B(false), formBool, {}},
      {"NIL = NIL", symEql, N(), N(), B(true), formBool, {}},
      {"TRUE # FALSE", symNeq, B(true), B(false), B(true), formBool, {}},
  };
  for (const auto& c : cases) Check(c);
}

// Each failure leaves a constant so that folding goes on; a mismatch continues
// with two equal operands.
TEST_F(Fold, TypeErrors) {
  // After a mismatch (100) the right operand is taken as equal to the left: 1 + TRUE goes on as 1
  // + 1 = 2, and {1} - TRUE as {1} - {1}, the empty set. When both types agree but the operator
  // does not allow them, the left operand stays as the result, except that an ordering relation
  // gives FALSE.
  const FoldCase cases[] = {
      {"1 + TRUE", symPlus, I(1), B(true), I(2), formShortInt, {100}},
      {"{1} - TRUE", symMinus, S(2), B(true), S(0), formSet, {100}},
      {"1 + \"ab\"", symPlus, I(1), Txt("ab"), I(2), formShortInt, {100}},
      {"TRUE + TRUE", symPlus, B(true), B(true), B(true), formBool, {105}},
      {"TRUE - TRUE", symMinus, B(true), B(true), B(true), formBool, {106}},
      {"'a' * 'b'", symTimes, C('a'), C('b'), C('a'), formChar, {101}},
      {"TRUE / TRUE", symSlash, B(true), B(true), B(true), formBool, {102}},
      {"1.5 DIV 2.0", symDiv, R(1.5), R(2.0), R(1.5), formReal, {103}},
      {"1.5 MOD 2.0", symMod, R(1.5), R(2.0), R(1.5), formReal, {104}},
      {"1 & 2", symAnd, I(1), I(2), I(1), formShortInt, {94}},
      {"1 OR 2", symOr, I(1), I(2), I(1), formShortInt, {95}},
      {"TRUE < FALSE", symLss, B(true), B(false), B(false), formBool, {108}},
      {"{1} <= {2}", symLeq, S(2), S(4), B(false), formBool, {108}},
      {"NIL < NIL", symLss, N(), N(), B(false), formBool, {108}},
  };
  for (const auto& c : cases) Check(c);
}

// An operand that already failed makes the result undefined, without a message.
TEST_F(Fold, UndefinedOperandsStaySilent) {
  // A sound constant with only its type replaced, so that nothing but undftyp can cause the
  // result.
  auto undef = [] {
    OPT::Node u = Int(1);
    u->typ = undftyp;
    return u;
  };
  for (int op : {symPlus, symTimes, symDiv, symSlash, symMinus}) {
    ClearErrors();
    OPT::Node x = undef();
    OPB::Op(op, x, Int(3));
    EXPECT_EQ(x->typ, undftyp) << op;
    // The same with the undefined operand on the right, since either side alone must be enough.
    x = Int(3);
    OPB::Op(op, x, undef());
    EXPECT_EQ(x->typ, undftyp) << op;
    EXPECT_TRUE(Errors().empty()) << op << " " << ErrorList();
  }
  ClearErrors();
  OPT::Node x = undef();
  // A relation is BOOLEAN whatever its operands are, so here the type is known despite the failed
  // operand.
  OPB::Op(symEql, x, Int(3));
  EXPECT_EQ(x->typ, booltyp);
  EXPECT_TRUE(Errors().empty()) << ErrorList();
}

TEST_F(Fold, IntegerConstantsTakeTheSmallestType) {
  struct Row { int64_t v; int form64, form32; };
  // A form32 of -1 marks a value beyond a 4-byte LONGINT. 32768 and the 32-bit limits change type
  // between targets because INTEGER has 4 bytes on one and 2 on the other.
  const Row rows[] = {
      {127, formShortInt, formShortInt},   {128, formInt, formInt},
      {-128, formShortInt, formShortInt},  {-129, formInt, formInt},
      {32767, formInt, formInt},           {32768, formInt, formLongInt},
      {kMax32, formInt, formLongInt},      {kMin32, formInt, formLongInt},
      {int64_t{1} << 31, formLongInt, -1}, {kMin64, formLongInt, -1},
  };
  for (const auto& r : rows) {
    UseTarget(kX86_64);
    EXPECT_EQ(FormName(Int(r.v)->typ->form), FormName(r.form64)) << r.v;
    // The type is chosen when the constant is made, so the target must be switched before Int is
    // called again.
    UseTarget(kArmv7);
    ClearErrors();
    OPT::Node x = Int(r.v);
    // A value that does not fit is replaced by the SHORTINT constant 1, so later folding still has
    // a valid operand.
    if (r.form32 < 0) {
      EXPECT_EQ(Errors(), std::vector<int>{203}) << r.v;
      EXPECT_EQ(x->conval->intval, 1);
      EXPECT_EQ(x->typ, sinttyp);
    } else {
      EXPECT_EQ(FormName(x->typ->form), FormName(r.form32)) << r.v;
    }
  }
  UseTarget(kX86_64);
}

struct MonadicCase {
  const char* text;
  int op;
  K x;
  K result;
  int form;
  std::vector<int> errors;
};

// The one-operand twin of the Check above, chosen by the type of the case; MOp leaves its result
// in x.
void Check(const MonadicCase& c) {
  ClearErrors();
  OPT::Node x = Make(c.x);
  OPB::MOp(c.op, x);
  SCOPED_TRACE(c.text);
  EXPECT_EQ(Errors(), c.errors) << "errors " << ErrorList();
  ASSERT_EQ(x->class_, ncConst);
  EXPECT_EQ(FormName(x->typ->form), FormName(c.form));
  switch (c.result.kind) {
    case 'r': case 'l': EXPECT_EQ(x->conval->realval, c.result.r); break;
    case 's': EXPECT_EQ(x->conval->setval, static_cast<uint64_t>(c.result.i)); break;
    default: EXPECT_EQ(x->conval->intval, c.result.i); break;
  }
}

TEST_F(Fold, MonadicOperators) {
  // Negating -128 gives 128, above the SHORTINT limit of 127, so the type widens. MIN(LONGINT) has
  // no positive counterpart: 203 is reported and the value stays. CAP works on bits without asking
  // for a letter: '1' is 0x31 and becomes 0x11, while 0xE1 becomes 0x41, so bit 7 goes as well as
  // bit 5. With a wrong operand type the value is unchanged; +, -, ~ and ABS then give an
  // undefined type, whereas CAP, ODD and CC keep their fixed result type.
  const MonadicCase cases[] = {
      {"-5", symMinus, I(5), I(-5), formShortInt, {}},
      {"-(-128) widens", symMinus, I(-128), I(128), formInt, {}},
      {"-MIN(LONGINT)", symMinus, I(kMin64), I(kMin64), formLongInt, {203}},
      {"-MAX(LONGINT)", symMinus, I(kMax64), I(-kMax64), formLongInt, {}},
      {"ABS(MIN(LONGINT))", opAbs, I(kMin64), I(kMin64), formLongInt, {203}},
      {"ABS(-7)", opAbs, I(-7), I(7), formShortInt, {}},
      {"ABS(-1.5)", opAbs, R(-1.5), R(1.5), formReal, {}},
      {"-1.5", symMinus, R(1.5), R(-1.5), formReal, {}},
      {"-{0} has all other elements", symMinus, S(1), S(~uint64_t{1}), formSet, {}},
      {"~TRUE", symNot, B(true), B(false), formBool, {}},
      {"ODD(3)", opOdd, I(3), B(true), formBool, {}},
      {"ODD(-4)", opOdd, I(-4), B(false), formBool, {}},
      {"CAP('a')", opCap, C('a'), C('A'), formChar, {}},
      {"CAP('1') clears bit 5", opCap, C('1'), C(0x11), formChar, {}},
      {"CAP(0E1X)", opCap, C(0xE1), C(0x41), formChar, {}},
      {"+TRUE", symPlus, B(true), B(true), formUndef, {96}},
      {"-TRUE", symMinus, B(true), B(true), formUndef, {97}},
      {"~1", symNot, I(1), I(1), formUndef, {98}},
      {"ABS('a')", opAbs, C('a'), C('a'), formUndef, {111}},
      {"CAP(1)", opCap, I(1), I(1), formChar, {111}},
      {"ODD(1.5)", opOdd, R(1.5), R(1.5), formBool, {111}},
      {"SYSTEM.CC(1)", opCC, I(1), I(1), formBool, {219}},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(Fold, MonadicOn32BitTarget) {
  UseTarget(kArmv7);
  // The complement must stop at element 31: {0} gives 0xFFFFFFFE, with the upper half of the
  // 64-bit setval left clear.
  const MonadicCase cases[] = {
      {"-MIN(LONGINT)", symMinus, I(kMin32), I(kMin32), formLongInt, {203}},
      {"ABS(MIN(LONGINT))", opAbs, I(kMin32), I(kMin32), formLongInt, {203}},
      {"-{0} within 32 elements", symMinus, S(1), S(0xFFFFFFFEu), formSet, {}},
  };
  for (const auto& c : cases) Check(c);
  UseTarget(kX86_64);
}

}  // namespace
}  // namespace opb_test
