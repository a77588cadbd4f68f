// Re-exporting a module: the old symbol file is compared with the current
// declarations, and the options s and e decide what may change.
#include <sys/stat.h>

#include "symfile_build.h"

using namespace symtest;

namespace {

// The option numbers are bit positions, so each mask shifts a 64-bit one; a plain int shift would
// be undefined for a number of 32 or more.
constexpr uint64_t optS = uint64_t{1} << OPM::optNewSymFile;
constexpr uint64_t optE = uint64_t{1} << OPM::optExtendSymFile;

// The interface of module M:
//   CONST N* = n;  TYPE T* = RECORD x*: INTEGER; (hidden i: LONGINT) END;
//   VAR v*: T;  VAR a*, b*: ARRAY 2 OF CHAR (one anonymous type, or two);
//   PROCEDURE P*(pname: INTEGER);  and optionally CONST Z* = 1.
struct Iface {
  // 2^40 has a low half of zero, and the case that adds 2^35 leaves that half zero too. A
  // comparison that looked only at the low 32 bits would therefore miss the change.
  int64_t n = int64_t{1} << 40;
  bool hiddenField = false;
  bool extraConst = false;
  bool withV = true;
  int vVis = OPT::visExported;
  const char* pname = "p";
  bool pExported = true;
  bool splitAnon = false;
};

// Builds both the old and the new interface, so the two differ only by what the Iface says. Begin
// must have opened module M first, and Export afterwards writes or compares what was declared
// here.
void Declare(const Iface& f) {
  IntConst("N", OPT::linttyp, f.n);
  OPT::Struct t = Record(nullptr, f.hiddenField ? 16 : 8);
  TypeDecl("T", t);
  Field(t, "x", OPT::inttyp, 0);
  if (f.hiddenField) Field(t, "i", OPT::linttyp, 8, OPT::visInternal);
  if (f.withV) Decl("v", OPT::omVar, t, f.vVis);
  OPT::Struct arr = Array(OPT::chartyp, 2);
  Decl("a", OPT::omVar, arr);
  // Either b shares a's structure or it gets a second one of the same shape. Each variable looks
  // the same on its own in both cases; only the identity of the anonymous types differs.
  Decl("b", OPT::omVar, f.splitAnon ? Array(OPT::chartyp, 2) : arr);
  OPT::Object p = Proc("P", OPT::notyp, Param(f.pname, OPT::omVar, OPT::inttyp, 0));
  // The procedure is still declared, but is turned into a local one after the fact. This covers a
  // name that exists in the module and has merely lost its export mark.
  if (!f.pExported) {
    p->mode = OPT::omLocalProc;
    p->vis = OPT::visInternal;
  }
  if (f.extraConst) IntConst("Z", OPT::sinttyp, 1);
}

// ext and isNew are compared only when ok is true, so their values in refused cases are not
// checked. The message is searched for as a substring of the log.
struct Case {
  const char* what;
  Iface now;
  uint64_t opts;
  const char* message;  // "" for none
  bool ok, ext, isNew;
};

// Starts from the default interface and applies one edit, so each case shows just its difference.
// The parameter is a plain function pointer, so the lambdas passed here cannot capture anything.
Iface With(void (*change)(Iface&)) {
  Iface f;
  change(f);
  return f;
}

const Case kCases[] = {
    {"unchanged", Iface{}, 0, "", true, false, false},
    {"unchanged under s", Iface{}, optS, "", true, false, false},
    {"parameter renamed", With([](Iface& f) { f.pname = "q"; }), 0, "", true, false, false},
    {"new constant", With([](Iface& f) { f.extraConst = true; }), 0, "Z is new, compile with option e", false, false, false},
    {"new constant under e", With([](Iface& f) { f.extraConst = true; }), optE, "", true, true, false},
    {"64-bit constant changed in its high half", With([](Iface& f) { f.n += int64_t{1} << 35; }), 0,
     "N is redefined, compile with option s", false, false, true},
    {"changed under s", With([](Iface& f) { f.n = 3; }), optS, "", true, false, true},
    {"changed under e only", With([](Iface& f) { f.n = 3; }), optE, "N is redefined, compile with option s", false, false, true},
    {"hidden field added", With([](Iface& f) { f.hiddenField = true; }), 0,
     "T is redefined (private part only), compile with option s", false, false, true},
    {"variable made read-only", With([](Iface& f) { f.vVis = OPT::visReadOnly; }), 0,
     "v is redefined, compile with option s", false, false, true},
    {"variable removed", With([](Iface& f) { f.withV = false; }), 0, "v is no longer visible, compile with option s",
     false, false, true},
    {"procedure no longer exported", With([](Iface& f) { f.pExported = false; }), 0,
     "P is no longer visible, compile with option s", false, false, true},
    {"anonymous types reordered", With([](Iface& f) { f.splitAnon = true; }), 0,
     "generation of new symbol file not allowed", false, false, true},
    {"anonymous types reordered under e", With([](Iface& f) { f.splitAnon = true; }), optE, "", true, false, true},
};

class SymChange : public SymFileTest, public testing::WithParamInterface<Case> {};

// Exports the default interface with no options, then opens M again with the options of the case
// and exports the changed declarations. The second Export finds the first file as the old one and
// compares against it.
TEST_P(SymChange, AgainstTheOldFile) {
  const Case& c = GetParam();
  Begin("M");
  Declare(Iface{});
  ASSERT_EQ(Export(), "");
  ASSERT_TRUE(new_) << "a first translation gets a new file";
  // Contents and inode are both recorded before the second export, since equal bytes alone would
  // not show whether the file had been written again.
  std::string before = Contents("M.sym");
  struct stat st0;
  ASSERT_EQ(stat("M.sym", &st0), 0);

  Begin("M", c.opts);
  Declare(c.now);
  std::string log = Export();
  if (*c.message == '\0') {
    EXPECT_EQ(log, "");
  } else {
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
  }
  EXPECT_EQ(OPM::noerr, c.ok) << log;
  if (c.ok) {
    EXPECT_EQ(ext_, c.ext);
    EXPECT_EQ(new_, c.isNew);
  }
  // The file must stay when the export was refused or found nothing to change. An accepted
  // extension or a new file is left out because there the bytes are expected to differ.
  if (!c.ok || (!c.ext && !c.isNew)) {
    struct stat st1;
    ASSERT_EQ(stat("M.sym", &st1), 0);
    EXPECT_EQ(Contents("M.sym"), before) << "the old file stays";
    EXPECT_EQ(st1.st_ino, st0.st_ino) << "not even replaced by a copy";
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "64-bit constant"
// becomes "64_bit_constant". The what texts must stay distinct after this replacement, because
// duplicate names are rejected.
INSTANTIATE_TEST_SUITE_P(Cases, SymChange, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// This is a TEST_F on a parameterized fixture, so there is no current parameter and GetParam must
// not be called here.
TEST_F(SymChange, TwoChangesReportOnlyTheFirst) {
  Begin("M");
  Declare(Iface{});
  Export();
  Begin("M");
  Iface f;
  f.n = 7;
  f.vVis = OPT::visReadOnly;
  f.extraConst = true;
  Declare(f);
  std::string log = Export();
  EXPECT_NE(log.find("N is redefined"), std::string::npos) << log;
  EXPECT_EQ(log.find("v is redefined"), std::string::npos) << log;
  EXPECT_FALSE(OPM::noerr);
}

// A exports T; B re-exports A.T in its own file; A then changes T. A module
// importing both sees two descriptions of A.T.
TEST_F(SymChange, TypeDescribedDifferentlyByTwoFilesIsInconsistent) {
  Begin("A");
  OPT::Struct t = Record(nullptr, 8);
  TypeDecl("T", t);
  Field(t, "x", OPT::inttyp, 0);
  Export();
  Begin("B");
  Import("A");
  // v takes the structure found through the alias of A, not a fresh record. That makes B's file
  // carry its own description of A.T, here with a size of 8.
  Decl("v", OPT::omVar, Find(Find(OPT::topScope->right, "A")->scope, "T")->typ);
  Export();
  // T grows from 8 to 16 bytes, which is a redefinition, so A can be exported again only with s.
  // B's file still holds the 8-byte description.
  Begin("A", optS);
  t = Record(nullptr, 16);
  TypeDecl("T", t);
  Field(t, "x", OPT::inttyp, 0);
  Field(t, "y", OPT::inttyp, 8);
  ASSERT_EQ(Export(), "");
  ASSERT_TRUE(new_);

  Begin("C");
  // A alone imports without a message; the conflict can appear only once a second file describes
  // the same type.
  EXPECT_EQ(Import("A"), "");
  std::string log = Import("B");
  EXPECT_NE(log.find("A.T is not consistently imported, recompile imports"), std::string::npos) << log;
  EXPECT_FALSE(OPM::noerr);

  Begin("C");  // the other order finds it as well
  Import("B");
  log = Import("A");
  EXPECT_NE(log.find("A.T is not consistently imported"), std::string::npos) << log;

  // B's interface changed with A.T: recompiling it needs s, and then both agree.
  Begin("B", optS);
  Import("A");
  Decl("v", OPT::omVar, Find(Find(OPT::topScope->right, "A")->scope, "T")->typ);
  Export();
  Begin("C");
  // The two logs are joined, so a message from either import fails the check.
  EXPECT_EQ(Import("A") + Import("B"), "");
  EXPECT_TRUE(OPM::noerr);
}

}  // namespace
