// What fingerprints must and must not notice.
#include "OPT/fingerprint.h"
#include "symfile_build.h"

using namespace symtest;

namespace {

// The base SetUp has to run first: it sets the type sizes and builds the universe that Begin's
// Init relies on. The inherited TearDown closes M again, since Begin sets open_.
class Fingerprints : public SymFileTest {
 protected:
  void SetUp() override {
    SymFileTest::SetUp();
    Begin("M");
  }
};

// The counter gives every procedure its own name (P0, P1, ...), because those made in one test
// share a scope, where a repeated name is an error. Equal prints from two calls therefore also
// show that the procedure's name is not mixed in.
int64_t ProcPrint(const char* pname, int mode, OPT::Struct ptyp) {
  static int k = 0;
  std::string name = "P" + std::to_string(k++);
  OPT::Object p = Proc(name.c_str(), OPT::notyp, Param(pname, mode, ptyp, 0));
  OPT::FPrintObj(p);
  return p->fprint;
}

TEST_F(Fingerprints, ProcedureSignatureCountsKindsAndTypesNotNames) {
  int64_t base = ProcPrint("x", OPT::omVar, OPT::inttyp);
  EXPECT_EQ(ProcPrint("renamed", OPT::omVar, OPT::inttyp), base);
  EXPECT_NE(ProcPrint("x", OPT::omVarPar, OPT::inttyp), base);
  EXPECT_NE(ProcPrint("x", OPT::omVar, OPT::linttyp), base);
}

// pb and pv are copies taken when the record was built, so they keep the old prints if typ is
// printed again later.
struct Rec {
  OPT::Struct typ;
  int64_t pb, pv;
};

// RECORD x*: INTEGER [; h: LONGINT] [; y*: INTEGER] [; hp: POINTER] END, named T or anonymous.
Rec MakeRecord(bool named, bool hiddenLong, bool exportedY, bool hiddenPtr) {
  // Each optional field adds 8 bytes. With only h or only hp the size is 16, so size alone cannot
  // tell those two records apart.
  OPT::Struct r = Record(nullptr, 8 + (hiddenLong ? 8 : 0) + (exportedY ? 8 : 0) + (hiddenPtr ? 8 : 0));
  // The name object comes from NewObj and not from Insert, so several records named T can exist in
  // one module without a duplicate-name error.
  if (named) {
    r->strobj = OPT::NewObj();
    std::strcpy(r->strobj->name, "T");
    r->strobj->mode = OPT::omType;
    r->strobj->typ = r;
  }
  // The offset advances only in the branches that run: y lies at 8 without h and at 16 with it.
  int64_t at = 0;
  Field(r, "x", OPT::inttyp, at);
  if (hiddenLong) Field(r, "h", OPT::linttyp, at += 8, OPT::visInternal);
  if (exportedY) Field(r, "y", OPT::inttyp, at += 8);
  if (hiddenPtr) Field(r, "hp", Pointer(Record(nullptr, 0)), at += 8, OPT::visInternal);
  OPT::FPrintStr(r);
  return {r, r->pbfp, r->pvfp};
}

TEST_F(Fingerprints, HiddenPartsChangeOnlyThePrivatePrintOfANamedRecord) {
  Rec plain = MakeRecord(true, false, false, false);
  Rec hidden = MakeRecord(true, true, false, false);
  Rec hptr = MakeRecord(true, false, false, true);
  Rec more = MakeRecord(true, false, true, false);
  EXPECT_EQ(hidden.pb, plain.pb);
  EXPECT_NE(hidden.pv, plain.pv);
  EXPECT_EQ(hptr.pb, plain.pb);
  EXPECT_NE(hptr.pv, hidden.pv) << "same size, but a hidden pointer";
  EXPECT_NE(more.pb, plain.pb) << "an exported field is public";
  Rec anon = MakeRecord(false, false, false, false), anonHidden = MakeRecord(false, true, false, false);
  EXPECT_NE(anonHidden.pb, anon.pb) << "an anonymous record has no name to stand for it";
}

TEST_F(Fingerprints, ExportedMethodIsPublic) {
  Rec a = MakeRecord(true, false, false, false);
  Rec b = MakeRecord(true, false, false, false);
  // MakeRecord has already printed this record; fpdone is cleared so that FPrintStr goes over it
  // again with the method added.
  b.typ->fpdone = false;
  b.typ->n = 1;
  Method(b.typ, "Do", 0, Param("r", OPT::omVarPar, b.typ, 0));
  OPT::FPrintStr(b.typ);
  EXPECT_EQ(a.pb, b.pb) << "identical before";
  EXPECT_NE(b.typ->pbfp, a.pb);
}

TEST_F(Fingerprints, SelfReferenceEndsAndIsStable) {
  // P = POINTER TO R; R = RECORD next*: P END, twice: both get equal prints.
  int64_t prints[2][3];
  for (auto& pr : prints) {
    OPT::Struct r = Record(nullptr, 8);
    OPT::Struct p = Pointer(r);
    r->strobj = OPT::NewObj();
    std::strcpy(r->strobj->name, "R");
    p->strobj = OPT::NewObj();
    std::strcpy(p->strobj->name, "P");
    Field(r, "next", p, 0);
    OPT::FPrintStr(p);
    pr[0] = p->idfp;
    pr[1] = r->pbfp;
    pr[2] = r->pvfp;
  }
  EXPECT_EQ(prints[0][0], prints[1][0]);
  EXPECT_EQ(prints[0][1], prints[1][1]);
  EXPECT_EQ(prints[0][2], prints[1][2]);
}

TEST_F(Fingerprints, TheDeclaringModuleIsPartOfTheIdentity) {
  // Renames the current module through GlbMod[0] and prints a fresh T. Asking for M twice shows
  // that separate structures with the same names get the same identity.
  auto idOf = [](const char* mod) {
    std::strcpy(OPT::GlbMod[0]->name, mod);
    OPT::Struct r = Record(nullptr, 0);
    r->strobj = OPT::NewObj();
    std::strcpy(r->strobj->name, "T");
    OPT::IdFPrint(r);
    return r->idfp;
  };
  EXPECT_NE(idOf("M"), idOf("N"));
  EXPECT_EQ(idOf("M"), idOf("M"));
}

TEST_F(Fingerprints, ConstantsMixEveryBit) {
  auto printOf = [](OPT::Struct typ, int64_t v, uint64_t set) {
    static int k = 0;
    std::string name = "C" + std::to_string(k++);
    OPT::Object c = IntConst(name.c_str(), typ, v);
    c->conval->setval = set;
    OPT::FPrintObj(c);
    return c->fprint;
  };
  // 2^40 and 2^40 + 2^35 both have zero in their low 32 bits, and 5 and 5 + 2^32 both have 5
  // there. A print that took only the low half would find each pair equal.
  int64_t big = int64_t{1} << 40;
  EXPECT_NE(printOf(OPT::linttyp, big, 0), printOf(OPT::linttyp, big + (int64_t{1} << 35), 0));
  EXPECT_NE(printOf(OPT::linttyp, 5, 0), printOf(OPT::linttyp, 5 + (int64_t{1} << 32), 0));
  EXPECT_NE(printOf(OPT::settyp, 0, 1), printOf(OPT::settyp, 0, 1 | (uint64_t{1} << 40)));
  EXPECT_EQ(printOf(OPT::inttyp, 7, 0), printOf(OPT::inttyp, 7, 0));
}

TEST_F(Fingerprints, EmptyNameMixesOneZero) {
  int64_t a = 12345, b = 12345;
  OPT::FPrintName(a, "");
  OPT::FPrintMix(b, 0);
  EXPECT_EQ(a, b);
}

}  // namespace

// The exact mixing order, spelled out step by step with an independent mixer:
// TYPE T* = RECORD x*: INTEGER; p: POINTER TO RECORD END END (size 16, align 8,
// no methods) in module M, and VAR v*: T.
struct Mixer {
  int32_t fp = 0;
  Mixer& operator<<(int64_t v) {
    // Only the low 32 bits of v take part: XOR, then rotate left by one. From 0, mixing 5 and then
    // 3 gives 10 and then 18, while 3 and then 5 gives 6 both times, so order counts.
    uint32_t u = static_cast<uint32_t>(fp) ^ static_cast<uint32_t>(v);
    fp = static_cast<int32_t>((u << 1) | (u >> 31));
    return *this;
  }
  Mixer& Name(const char* s) {
    // The condition is checked after the step, so the terminating zero is mixed too: "M" adds 77
    // and then 0.
    do *this << static_cast<unsigned char>(*s);
    while (*s++ != '\0');
    return *this;
  }
};

TEST_F(Fingerprints, NamedRecordAndVariableMixInTheDocumentedOrder) {
  OPT::Struct rec = Record(nullptr, 16, 8, 0);
  TypeDecl("T", rec);
  Field(rec, "x", OPT::inttyp, 0);
  Field(rec, "p", Pointer(Record(nullptr, 1, 1)), 8, OPT::visInternal);
  OPT::Object v = Decl("v", OPT::omVar, rec);
  OPT::FPrintObj(v);

  Mixer id;
  id << OPT::formComp << OPT::compRecord;
  id.Name("M").Name("T");  // no base type: nothing more
  EXPECT_EQ(rec->idfp, id.fp);
  // Both prints continue from the identity. pb must be complete before the last step below mixes
  // it into pv.
  Mixer pb{id.fp}, pv{id.fp};  // sysflag 0 mixes nothing
  pv << 16 << 8 << 0;          // size, align, method count
  pb << OPT::visExported;      // the exported field x
  pb.Name("x") << 0 << OPT::inttyp->pbfp;
  pv << OPT::inttyp->pvfp;
  pv << OPT::formPointer << 8;  // the hidden pointer p
  pv << pb.fp;                  // named: pbfp stays the public part
  EXPECT_EQ(rec->pbfp, pb.fp);
  EXPECT_EQ(rec->pvfp, pv.fp);
  Mixer var;
  var << OPT::omVar << OPT::visExported << pb.fp;
  EXPECT_EQ(v->fprint, var.fp);
}

// PROCEDURE -K*(VAR s: ARRAY OF CHAR): BOOLEAN "ab": mode, signature, code text.
TEST_F(Fingerprints, CodeProcedureMixesSignatureThenCodeText) {
  OPT::Struct open = OpenArray(OPT::chartyp);
  OPT::Object k = Proc("K", OPT::booltyp, Param("s", OPT::omVarPar, open, 0), OPT::omCodeProc);
  k->conval->ext = OPT::NewExt();
  // The first byte is the text length. An octal escape ends after three digits, whereas a hex one
  // would take in the letters a and b as well.
  std::memcpy(k->conval->ext, "\002ab", 3);
  OPT::FPrintObj(k);

  Mixer arr;
  arr << OPT::formComp << OPT::compOpenArray << OPT::formChar;  // unnamed: element identity
  Mixer fp;
  fp << OPT::omCodeProc << OPT::formBool << OPT::omVarPar << arr.fp;
  fp << 2 << 'a' << 'b';
  EXPECT_EQ(open->idfp, arr.fp);
  EXPECT_EQ(k->fprint, fp.fp);
}
