// Malformed symbol files: each is refused with a numbered message, never
// crashes, and leaves no alias behind.
#include "symfile_build.h"

using namespace symtest;

namespace {

class SymRead : public SymFileTest {
 protected:
  // Imports X from the given bytes (after the tag byte); returns the log.
  std::string ImportBytes(const std::string& body, const char* mod = "X") {
    // The tag is built with an explicit length and joined as std::string, so zero bytes in the
    // body are kept instead of ending the text.
    Put(std::string(mod) + ".sym", std::string("\xF7", 1) + body);
    Begin("U");
    return Import(mod);
  }
};

struct Bad {
  const char* what;
  std::string body;
  const char* message;
};

// The common start of most bodies: tag 16 and the module name. The name has to match the X that
// ImportBytes imports by default, otherwise a case would be refused for its name and not for the
// fault it is meant to show.
Bytes X() { return Bytes().Int(16).Name("X"); }

// A record of depth d written as nested bases: sfStruct 0 "" sfRecord <base> size align n sfEnd.
std::string Chain(int depth) {
  // Only the outermost record is named. Chain(3) writes T, opens two anonymous bases inside it,
  // ends the nesting with -12, and then writes three tails of size 0, alignment 1, no methods and
  // end tag 18. The tails belong to the innermost record first, but since they are identical the
  // loop needs no order.
  Bytes b = X();
  b.Int(19).Int(34).Int(0).Name("T").Int(39);
  for (int i = 1; i < depth; ++i) b.Int(34).Int(0).Name("").Int(39);
  b.Int(-12);  // the innermost has no base
  for (int i = 0; i < depth; ++i) b.Int(0).Int(1).Int(0).Int(18);
  return b.s;
}

// 26 capitals and 6 small letters make exactly 32 characters.
std::string LongName() { return X().Int(4).Int(1).Name("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef").s; }

// Structure references are written negated: -5 is INTEGER, -6 LONGINT and -12 no type. The first
// structure a file describes gets number 16, so -16 inside that description refers to the
// structure still being read, and -16 before any description refers to nothing. In "field beyond
// the record" a LONGINT of 8 bytes at offset 4 would end at 12, past the record size of 8. A new
// row should have a single fault, as the message check cannot tell two causes of err 151 apart.
const Bad kBad[] = {
    {"wrong own module name", Bytes().Int(16).Name("Y").Int(4).Int(1).Name("N").s, "err 151"},
    {"no module name", Bytes().Int(4).Int(1).Name("N").s, "err 151"},
    {"empty file after the tag", "", "err 151"},
    {"unknown object tag", X().Int(17).s, "err 151"},
    {"constant of form BYTE", X().Int(1).Raw({0}).Name("B").s, "err 151"},
    {"name of 32 characters", LongName(), "err 151"},
    {"name with a blank", X().Int(4).Int(1).Name("a b").s, "err 151"},
    {"name starting with a digit", X().Int(4).Int(1).Name("1a").s, "err 151"},
    {"empty object name", X().Int(4).Int(1).Name("").s, "err 151"},
    {"truncated name", X().Int(4).Int(1).Raw({'N'}).s, "err 151"},
    {"truncated integer", X().Int(4).Raw({0x81}).s, "err 151"},
    {"string without end", X().Int(10).s + std::string(300, 'a'), "err 151"},
    {"boolean of 2", X().Int(2).Raw({2}).Name("B").s, "err 151"},
    {"reference to an unread structure", X().Int(21).Int(-16).Name("v").s, "err 151"},
    {"reference 14", X().Int(21).Int(-14).Name("v").s, "err 151"},
    {"positive reference", X().Int(21).Int(5).Name("v").s, "err 151"},
    {"variable of the no-type", X().Int(21).Int(-12).Name("v").s, "err 151"},
    {"unknown module number", X().Int(21).Int(34).Int(-3).Name("").Int(36).Int(-5).Name("v").s, "err 151"},
    {"pointer to INTEGER", X().Int(21).Int(34).Int(0).Name("").Int(36).Int(-5).Name("v").s, "err 151"},
    {"array of itself", X().Int(21).Int(34).Int(0).Name("").Int(37).Int(-16).Int(2).Name("v").s, "err 151"},
    {"record based on itself",
     X().Int(19).Int(34).Int(0).Name("T").Int(39).Int(-16).Int(0).Int(1).Int(0).Int(18).s, "err 151"},
    {"record field of its own type",
     X().Int(19).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(8).Int(1).Int(0).Int(25).Int(-16).Name("f").Int(0).Int(18).s,
     "err 151"},
    {"field beyond the record",
     X().Int(19).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(8).Int(1).Int(0).Int(25).Int(-6).Name("f").Int(4).Int(18).s,
     "err 151"},
    {"hidden pointer at a negative offset",
     X().Int(19).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(8).Int(1).Int(0).Int(27).Int(-8).Int(18).s, "err 151"},
    {"method number beyond the count",
     X().Int(19).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(0).Int(1).Int(0).Int(30).Int(0).Int(18).s, "err 151"},
    {"array of negative length", X().Int(21).Int(34).Int(0).Name("").Int(37).Int(-5).Int(-1).Name("v").s, "err 151"},
    {"code text of 256 bytes", X().Int(33).Int(-12).Int(18).Int(256).s + std::string(256, 'x') + "C" + std::string(1, '\0'),
     "err 151"},
    {"type entry for a predeclared type", X().Int(19).Int(-5).s, "err 151"},
    {"the same type twice in one file",
     X().Int(21).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(0).Int(1).Int(0).Int(18).Name("v")
         .Int(21).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(0).Int(1).Int(0).Int(18).Name("w").s,
     "err 151"},
    {"file naming the importing module",
     X().Int(21).Int(34).Int(16).Name("U").Name("T").Int(36).Int(-13).Name("v").s, "err 154"},
    {"extension chain of 17 records", Chain(17), "err 233"},
    // The most negative integer has no negation: it must not wrap into a valid number.
    {"module number of the most negative integer",
     X().Int(21).Int(34).Int(INT64_MIN).Name("").Int(36).Int(-13).Name("v").s, "err 151"},
    {"reference of the most negative integer", X().Int(21).Int(INT64_MIN).Name("v").s, "err 151"},
};

class SymReadBad : public SymRead, public testing::WithParamInterface<Bad> {};

// A refusal has to show in four places: the numbered message, done_, the global noerr flag, and
// the name tree of the importing module U, which must not contain X.
TEST_P(SymReadBad, IsRefused) {
  std::string log = ImportBytes(GetParam().body);
  EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
  EXPECT_FALSE(done_);
  EXPECT_FALSE(OPM::noerr);
  EXPECT_EQ(Find(OPT::topScope->right, "X"), nullptr) << "no alias for a refused file";
}

// The cast to unsigned char is needed because std::isalnum is undefined for negative values other
// than EOF, and plain char may be signed.
INSTANTIATE_TEST_SUITE_P(Files, SymReadBad, testing::ValuesIn(kBad), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// The other side of the limit tested by Chain(17) above. Levels count from 0 at the innermost
// base, so the outermost of 16 records has extlev 15.
TEST_F(SymRead, ExtensionChainOfSixteenIsAccepted) {
  std::string log = ImportBytes(Chain(16));
  EXPECT_EQ(log, "");
  ASSERT_TRUE(done_);
  OPT::Object t = Find(Find(OPT::topScope->right, "X")->scope, "T");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->typ->extlev, 15);
}

TEST_F(SymRead, MissingFileAndWrongTag) {
  Begin("U");
  std::string log = Import("Nowhere");
  EXPECT_NE(log.find("err 152"), std::string::npos) << log;
  EXPECT_FALSE(done_);
  // The first byte is 0x01 where 0xF7 is expected. The escape \x10 ends before W because W is not
  // a hexadecimal digit. A wrong tag gives a warning as well as the error that an absent file
  // gives.
  Put("W.sym", "\x01\x10W");
  Begin("U");
  log = Import("W");
  EXPECT_NE(log.find("warning 306"), std::string::npos) << log;
  EXPECT_NE(log.find("err 152"), std::string::npos) << log;
}

TEST_F(SymRead, BadOwnOldFileStopsTheExport) {
  // Export reads the old M.sym for its comparison, so a file there that names module X makes the
  // export fail even though the new declarations are fine.
  Put("M.sym", std::string("\xF7", 1) + X().s);  // another module's name
  Begin("M");
  IntConst("N", OPT::sinttyp, 1);
  std::string log = Export();
  EXPECT_NE(log.find("err 151"), std::string::npos) << log;
  EXPECT_EQ(Contents("M.sym"), std::string("\xF7", 1) + X().s) << "left as it was";
}

// Every truncation and many single-byte changes of a rich valid file: each is
// read or refused, and nothing else happens.
TEST_F(SymRead, DamagedCopiesOfAValidFileNeverCrash) {
  Begin("X");
  // The hidden array h takes three pointers from offset 8 up to 32, where n follows. The last
  // argument is the method count and has to cover the numbers 0 and 1 used below.
  OPT::Struct rec = Record(nullptr, 48, 8, 2);
  OPT::Struct ptr = Pointer(rec);
  TypeDecl("R", rec);
  TypeDecl("P", ptr);
  Field(rec, "a", OPT::inttyp, 0);
  Field(rec, "h", Array(ptr, 3), 8, OPT::visInternal);
  Field(rec, "n", ptr, 32);
  Method(rec, "Do", 0, Param("r", OPT::omVar, ptr, 0));
  Method(rec, "Un", 1, Param("r", OPT::omVar, ptr, 0), OPT::visInternal);
  OPT::Struct ext = Record(rec, 56, 8, 2);
  TypeDecl("E", ext);
  Field(ext, "e", OPT::lrltyp, 48);
  Decl("v", OPT::omVar, Array(OPT::chartyp, 7));
  OPT::Struct pt = OPT::NewStr(OPT::formProcType, OPT::compBasic);
  pt->BaseTyp = OPT::booltyp;
  pt->link = Param("x", OPT::omVarPar, OpenArray(OPT::chartyp), 0);
  pt->size = 8;
  Decl("f", OPT::omVar, pt);
  IntConst("N", OPT::linttyp, -123456789012);
  ASSERT_EQ(Export(), "");
  const std::string good = Contents("X.sym");
  // Makes sure the loops below have a file long enough to be worth damaging.
  ASSERT_GT(good.size(), 60u);

  int refused = 0, read = 0;
  // Calls OPT::Import directly and captures its output, which is printed only if a check fails.
  // LogFlush must come before the capture is read, or buffered text would be left out of the log.
  // A refusal without an error flag is a failure; a damaged file that still reads is allowed.
  auto attempt = [&](const std::string& bytes) {
    Put("X.sym", bytes);
    Begin("U");
    testing::internal::CaptureStdout();
    OPT::Import("X", "X", done_);
    OPM::LogFlush();
    std::string log = testing::internal::GetCapturedStdout();
    (done_ ? read : refused)++;
    if (!done_) {
      EXPECT_FALSE(OPM::noerr) << log;
    }
  };
  // Both loops begin at 1, so the tag byte stays intact and the damage reaches the reader behind
  // it. The full file is not among the truncations.
  for (size_t n = 1; n < good.size(); ++n) attempt(good.substr(0, n));
  // Some replacements equal the byte already there: byte 1 is the module tag 16, so writing 0x10
  // gives the valid file back and should be read.
  for (size_t i = 1; i < good.size(); ++i)
    for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x10, 0x22, 0x12}) {
      std::string b = good;
      b[i] = static_cast<char>(v);
      attempt(b);
    }
  // Both counters must have moved, otherwise the loops would have exercised only one of the two
  // outcomes.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
