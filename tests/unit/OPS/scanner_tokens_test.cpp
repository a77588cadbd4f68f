// Token dumps of the scanner against expected lists, errors with their positions.
#include <gtest/gtest.h>

#include <string>

#include "OPS/OPS.h"
#include "scan_util.h"

namespace {

struct Case {
  const char* src;
  const char* tokens;
  const char* errors;
};


template <size_t N>
void CheckAll(const Case (&cases)[N], int longint) {
  UseLongint(longint);
  for (const Case& c : cases) {
    ScanDump d = Scan(c.src);
    EXPECT_EQ(d.tokens, c.tokens) << "source: " << c.src;
    EXPECT_EQ(d.errors, c.errors) << "source: " << c.src;
  }
}

// Independent of the LONGINT width.
const Case common[] = {
    {"", "eof", ""},
    {"# & ( ) * + , - / ; = [ ] ^ { | } ~", "# & ( ) * + , - / ; = [ ] ^ { | } ~ eof", ""},
    {":= : < <= > >= . .. :", ":= : < <= > >= . .. : eof", ""},
    {"begin BEGIN BEGINNING", "id:begin BEGIN id:BEGINNING eof", ""},
    {"ARRAY BEGIN BY CASE CONST DO DIV END ELSE ELSIF EXIT FOR IF IN IS IMPORT LOOP",
     "ARRAY BEGIN BY CASE CONST DO DIV END ELSE ELSIF EXIT FOR IF IN IS IMPORT LOOP eof", ""},
    {"MOD MODULE NIL OR OF PROCEDURE POINTER RECORD REPEAT RETURN THEN TO TYPE UNTIL VAR WHILE WITH",
     "MOD MODULE NIL OR OF PROCEDURE POINTER RECORD REPEAT RETURN THEN TO TYPE UNTIL VAR WHILE WITH eof",
     ""},
    {"Gx Hx Zz x1 a_b", "id:Gx id:Hx id:Zz id:x1 id:a null id:b eof", ""},
    {"a\xE1\xFA\xC1z \xE1x", "id:a\xE1\xFA\xC1z null id:x eof", ""},
    {"! $ % ? @ \\ ` \x80 \xFF", "null null null null null null null null null eof", ""},
    {"\x7F x", ".. id:x eof", ""},
    {"a\x1C" "b\tc", "id:a id:b id:c eof", ""},
    // numbers
    {"1..5", "int:1 .. int:5 eof", ""},
    {"1.5 1.5D0 1.5E3 0.05", "real:1.5 lreal:1.5 real:1500 real:0.05 eof", ""},
    {"1. 1.E2 2.5E-1 2.5D+1", "real:1 real:100 real:0.25 lreal:25 eof", ""},
    {"1E3", "int:103 eof", "2@-1"},
    {"1A", "int:10 eof", "2@-1"},
    {"12AH 0FFX 0X 41X", "int:298 char:255 char:0 char:65 eof", ""},
    {"100X", "char:0 eof", "203@-1"},
    {"0FFFFFFFFH 7FFFFFFFH 80000000H", "int:-1 int:2147483647 int:-2147483648 eof", ""},
    {"1.2.3", "real:1.23 eof", "2@-1"},
    {"1.5E x", "real:1.5 id:x eof", "2@-1"},
    {"1A.5", "real:10.5 eof", "2@-1"},
    {"9.9E37 1.0E38", "real:9.9e+37 real:0 eof", "203@6"},
    {"1.0E-37 1.0E-38", "real:1e-37 real:0 eof", "203@7"},
    // 0.99 times 10^308 by binary powering, not the nearest double to 9.9e307.
    {"9.9D307 1.0D308", "lreal:9.9000000000000067e+307 lreal:0 eof", "203@7"},
    // The smallest LONGREAL exponent, divided by 10^306 from binary powering.
    {"1.0D-307 1.0D-308", "lreal:9.9999999999999932e-308 lreal:0 eof", "203@8"},
    {"1.0E99999", "real:0 eof", "203@-1"},
    {"0000000000000000000000000000001", "int:1 eof", ""},
    {"1234567890123456789012345", "int:0 eof", "203@-1"},
    {"1234567890123456789012345H x", "int:0 id:x eof", "203@-1"},
    // strings and character constants
    {"'a' \"a\" '' \"\" \"ab\" 'it\"s'", "char:97 char:97 str:/1 str:/1 str:ab/3 str:it\"s/5 eof", ""},
    {"\"ab\rcdefghijkl\" x", "str:ab/3 id:cdefghijkl str: x/3 eof", "3@-1 3@14"},
    {"\"ab", "str:ab/3 eof", "3@-1"},
    {"'\x1F'", "str:/1 str:/1 eof", "3@-1"},
    // comments
    {"(* a (* b *) c *) x", "id:x eof", ""},
    {"(*) x *) y", "id:y eof", ""},
    {"(**)(**)(* ** ) *)z", "id:z eof", ""},
    {"(* \"*)\" x", "str: x/3 eof", "3@6"},
    {"(* (* *) x", "eof", "5@-1"},
    {"a (* x", "id:a eof", "5@1"},
    {"(x", "( id:x eof", ""},
};

// Literals whose limits follow an 8-byte LONGINT.
const Case wide[] = {
    {"2147483647 2147483648", "int:2147483647 int:2147483648 eof", ""},
    {"9223372036854775807", "int:9223372036854775807 eof", ""},
    {"9223372036854775808", "int:922337203685477580 eof", "203@-1"},
    {"123456789H 0FFFFFFFFFFFFFFFH", "int:4886718345 int:1152921504606846975 eof", ""},
    {"07FFFFFFFFFFFFFFFH 8000000000000000H 0FFFFFFFFFFFFFFFFH",
     "int:9223372036854775807 int:-9223372036854775808 int:-1 eof", ""},
    {"10000000000000000H", "int:0 eof", "203@-1"},
    {"0FFFFFFFFH", "int:-1 eof", ""},
};

// The same literals with a 4-byte LONGINT.
const Case narrow[] = {
    {"2147483647 2147483648", "int:2147483647 int:214748364 eof", "203@10"},
    {"9223372036854775807", "int:922337203 eof", "203@-1"},
    {"123456789H", "int:0 eof", "203@-1"},
    {"0FFFFFFFFH 080000000H", "int:-1 int:-2147483648 eof", ""},
};

TEST(ScannerTokens, CommonInputs) { CheckAll(common, 8); }
TEST(ScannerTokens, LiteralsOnEightByteLongint) { CheckAll(wide, 8); }
TEST(ScannerTokens, LiteralsOnFourByteLongint) { CheckAll(narrow, 4); }

TEST(ScannerTokens, IdentifierLengthLimit) {
  UseLongint(8);
  const std::string i31(31, 'a'), i32(32, 'b'), i33 = std::string(32, 'c') + "d";
  EXPECT_EQ(Scan(i31).tokens, "id:" + i31 + " eof");
  EXPECT_EQ(Scan(i31).errors, "");
  ScanDump d32 = Scan(i32 + " x");
  EXPECT_EQ(d32.tokens, "id:" + std::string(31, 'b') + " id:x eof");
  EXPECT_EQ(d32.errors, "240@-1");
  // The 32nd character is dropped; the 33rd starts the next symbol.
  ScanDump d33 = Scan(i33);
  EXPECT_EQ(d33.tokens, "id:" + std::string(31, 'c') + " id:d eof");
  EXPECT_EQ(d33.errors, "240@-1");
  // Keywords are matched after the cut: the first 31 characters decide.
  EXPECT_EQ(Scan("IF").tokens, "IF eof");
}

TEST(ScannerTokens, StringLengthLimit) {
  const std::string s255(255, 's'), s256(256, 't');
  ScanDump ok = Scan("\"" + s255 + "\"");
  EXPECT_EQ(ok.tokens, "str:" + s255 + "/256 eof");
  EXPECT_EQ(ok.errors, "");
  // The 256th character ends the string and is consumed; the closing quote then
  // opens a string that the end of the text cuts.
  ScanDump cut = Scan("\"" + s256 + "\" x");
  EXPECT_EQ(cut.tokens, "str:" + std::string(255, 't') + "/256 str: x/3 eof");
  EXPECT_EQ(cut.errors, "241@-1 3@257");
}

TEST(ScannerTokens, DeepNestingAndLongCommentRunsDoNotExhaustTheStack) {
  std::string deep(2000000, '(');
  for (size_t k = 1; k < deep.size(); k += 2) deep[k] = '*';
  ScanDump open = Scan(deep);
  EXPECT_EQ(open.tokens, "eof");
  EXPECT_EQ(open.errors, "5@-1");

  std::string closed = deep;
  for (size_t k = 0; k < deep.size() / 2; ++k) closed += "*)";
  EXPECT_EQ(Scan(closed + " x").tokens, "id:x eof");

  std::string many;
  for (int k = 0; k < 500000; ++k) many += "(**)";
  EXPECT_EQ(Scan(many + "y").tokens, "id:y eof");
}

TEST(ScannerTokens, ErrorPositionIsJustAfterThePreviousSymbol) {
  // errpos is taken before white space: the bad number at offset 8 is reported
  // at offset 1, just after "x".
  ScanDump d = Scan("x       1E3");
  EXPECT_EQ(d.tokens, "id:x int:103 eof");
  EXPECT_EQ(d.errors, "2@1");
}

TEST(ScannerTokens, LineNumberPositions) {
  // The second symbol starts while the current character is the line end, so
  // its error shows column 0 of the next line, not column 255 of the first.
  ScanDump d = Scan("x\n1E3\n  y 1E3", true);
  EXPECT_EQ(d.tokens, "id:x int:103 id:y int:103 eof");
  EXPECT_EQ(d.errors, "2@2:0 2@3:3");
}

TEST(ScannerTokens, RealValuesAreTheDigitAccumulationScaledByPowersOfTen) {
  // f = 0.d1d2...dn from the last digit, then times 10^e; exact for these.
  struct { const char* src; double lr; } cases[] = {
      {"0.1D0", 0.1}, {"0.5D0", 0.5}, {"12.5D0", 12.5}, {"1.0D22", 1e22}, {"0.3D0", 0.3},
  };
  for (auto& c : cases) {
    Scan(c.src);
    EXPECT_EQ(OPS::numtyp, OPS::numLongReal) << c.src;
    EXPECT_EQ(OPS::lrlval, c.lr) << c.src;
  }
  Scan("0.05");
  EXPECT_EQ(OPS::realval, 0.05f);
}

}  // namespace
