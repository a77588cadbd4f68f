// The exact bytes of written symbol files for small interfaces, and what an
// importer reads back from them.
#include <cmath>

#include "symfile_build.h"

using namespace symtest;

namespace {

class SymWrite : public SymFileTest {};

TEST_F(SymWrite, ConstantTen) {
  Begin("M");
  IntConst("N", OPT::sinttyp, 10);
  EXPECT_EQ(Export(), "");
  EXPECT_TRUE(new_);
  EXPECT_FALSE(ext_);
  // Read in order: file tag 0xF7, module tag 16 with the name M and its zero byte, constant tag 4
  // for a SHORTINT, the value 10, and the name N with its zero byte.
  EXPECT_EQ(Hex(Contents("M.sym")), Hex(Bytes().Raw({0xF7, 16, 'M', 0, 4, 10, 'N', 0}).s));
}

TEST_F(SymWrite, ConstantsOfEveryForm) {
  Begin("M");
  IntConst("A", OPT::booltyp, 1);
  IntConst("B", OPT::chartyp, 'x');
  IntConst("C", OPT::inttyp, 1000);
  IntConst("D", OPT::linttyp, (int64_t{1} << 40) + 5);
  // For reals, sets and strings the integer passed in is not the value under test; the real
  // content is filled in through conval afterwards.
  IntConst("E", OPT::realtyp, -1)->conval->realval = 1.5;
  IntConst("F", OPT::lrltyp, -1)->conval->realval = 0.1;
  IntConst("G", OPT::settyp, 0)->conval->setval = (uint64_t{1} << 63) | 33;
  OPT::Object s = IntConst("H", OPT::stringtyp, -1);
  s->conval->ext = OPT::NewExt();
  std::strcpy(s->conval->ext, "ab");
  // The length counts the closing zero byte: two letters and the zero make 3.
  s->conval->intval2 = 3;
  IntConst("I", OPT::niltyp, 0);
  EXPECT_EQ(Export(), "");
  Bytes b;
  b.Head("M");
  b.Int(2).Raw({1}).Name("A");
  b.Int(3).Raw({'x'}).Name("B");
  b.Int(5).Int(1000).Name("C");
  b.Int(6).Int((int64_t{1} << 40) + 5).Name("D");
  // Reals are stored with the low byte first: 1.5 is 0x3FC00000, which gives 00 00 C0 3F.
  b.Int(7).Raw({0x00, 0x00, 0xC0, 0x3F}).Name("E");
  b.Int(8).Raw({0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}).Name("F");
  // The set holds the elements 0, 5 and 63. It is written as a signed integer, and element 63 is
  // the sign bit, so the number is negative.
  b.Int(9).Int(static_cast<int64_t>((uint64_t{1} << 63) | 33)).Name("G");
  b.Int(10).Name("ab").Name("H");
  b.Int(11).Name("I");
  EXPECT_EQ(Hex(Contents("M.sym")), Hex(b.s));
}

// TYPE P* = POINTER TO R;
//      R* = RECORD a*: INTEGER; b-: LONGINT; h: P; hs: ARRAY 3 OF P END;
// PROCEDURE (VAR r: R) Do*;  VAR V*: R; W-: INTEGER;
// PROCEDURE Q*(VAR s: ARRAY OF CHAR; x: INTEGER): BOOLEAN;  PROCEDURE -K* "abc";
void DeclareTypesOfEveryForm() {
  OPT::Struct rec = Record(nullptr, 48, 8, 1);
  // The pointer has to exist before the fields, because h and hs refer back to it from inside the
  // record it points to.
  OPT::Struct ptr = Pointer(rec);
  TypeDecl("R", rec);
  TypeDecl("P", ptr);
  Field(rec, "a", OPT::inttyp, 0);
  Field(rec, "b", OPT::linttyp, 8, OPT::visReadOnly);
  Field(rec, "h", ptr, 16, OPT::visInternal);
  Field(rec, "hs", Array(ptr, 3), 24, OPT::visInternal);
  Method(rec, "Do", 0, Param("r", OPT::omVarPar, rec, 0));
  Decl("V", OPT::omVar, rec);
  Decl("W", OPT::omVar, OPT::inttyp, OPT::visReadOnly);
  Proc("Q", OPT::booltyp,
       Chain({Param("s", OPT::omVarPar, OpenArray(OPT::chartyp), 8), Param("x", OPT::omVar, OPT::inttyp, 16)}));
  OPT::Object k = Proc("K", OPT::notyp, nullptr, OPT::omCodeProc);
  k->conval->ext = OPT::NewExt();
  // The first byte is the length of the code text. Exactly 4 bytes are copied, so the literal's
  // zero byte is not part of it.
  std::memcpy(k->conval->ext, "\003abc", 4);
}

TEST_F(SymWrite, TypesOfEveryFormWithHiddenPointersAndMethods) {
  Begin("M");
  DeclareTypesOfEveryForm();
  EXPECT_EQ(Export(), "");
  Bytes b;
  b.Head("M");
  // Objects are written in name order, K P Q R V W, not in the order of declaration, so adding a
  // name to the declarations can move entries and renumber structures.
  b.Int(33).Int(-12).Int(18).Int(3).Raw({'a', 'b', 'c'}).Name("K");
  // A structure takes its number before its parts are described. P is therefore 16 and R, first
  // met as P's base, is 17.
  b.Int(19).Int(34).Int(0).Name("P").Int(36);                  // P = 16
  b.Int(34).Int(0).Name("R").Int(39).Int(-12).Int(48).Int(8).Int(1);  // R = 17
  b.Int(25).Int(-5).Name("a").Int(0);
  b.Int(26).Int(-6).Name("b").Int(8);
  b.Int(27).Int(16);
  // Hidden pointers are written as bare offsets without a name. The array hs at 24 holds three
  // pointers of 8 bytes, which gives the separate entries 24, 32 and 40.
  b.Int(27).Int(24).Int(27).Int(32).Int(27).Int(40);
  b.Int(29).Int(-12).Int(24).Int(-17).Int(0).Name("r").Int(18).Name("Do").Int(0);
  b.Int(18);
  b.Int(31).Int(-2);                                             // Q
  b.Int(24).Int(34).Int(0).Name("").Int(38).Int(-3).Int(8).Name("s");  // open array = 18
  b.Int(23).Int(-5).Int(16).Name("x").Int(18).Name("Q");
  // R was described in full under P, so its own type entry is only the reference -17.
  b.Int(19).Int(-17);                                            // R
  b.Int(21).Int(-17).Name("V");
  b.Int(22).Int(-5).Name("W");
  EXPECT_EQ(Hex(Contents("M.sym")), Hex(b.s));
}

TEST_F(SymWrite, ImporterReadsBackWhatWasWritten) {
  Begin("M");
  DeclareTypesOfEveryForm();
  Export();
  Begin("U");
  EXPECT_EQ(Import("M"), "");
  ASSERT_TRUE(done_);
  OPT::Object mod = Find(OPT::topScope->right, "M");
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->mode, OPT::omModule);
  OPT::Object r = Find(mod->scope, "R"), p = Find(mod->scope, "P"), v = Find(mod->scope, "V");
  ASSERT_TRUE(r && p && v);
  EXPECT_EQ(r->vis, OPT::visExported);
  // Pointer comparison is intended: P, R and V must lead to the same structure, since an equal
  // copy would be a different type to the importer.
  EXPECT_EQ(p->typ->BaseTyp, r->typ) << "one structure for R";
  EXPECT_EQ(v->typ, r->typ);
  OPT::Struct rec = r->typ;
  EXPECT_EQ(rec->size, 48);
  EXPECT_EQ(rec->n, 1);
  EXPECT_EQ(rec->BaseTyp, nullptr);
  std::string fields;
  for (OPT::Object f = rec->link; f != nullptr && f->mode == OPT::omField; f = f->link)
    fields += std::string(f->name) + "@" + std::to_string(f->adr) + " ";
  // The array hs does not come back as an array; each hidden pointer offset becomes a field of its
  // own named @ptr.
  EXPECT_EQ(fields, "a@0 b@8 @ptr@16 @ptr@24 @ptr@32 @ptr@40 ");
  OPT::Object m;
  OPT::FindField("Do", rec, m);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->mode, OPT::omTypeBoundProc);
  EXPECT_EQ(m->link->typ, rec);
  OPT::Object q = Find(mod->scope, "Q");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->link->typ->comp, OPT::compOpenArray);
  EXPECT_EQ(q->link->mode, OPT::omVarPar);
  EXPECT_EQ(q->link->link->adr, 16);
  OPT::Object k = Find(mod->scope, "K");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->mode, OPT::omCodeProc);
  EXPECT_EQ(std::string(k->conval->ext, 4), "\003abc");
  EXPECT_EQ(Find(mod->scope, "W")->vis, OPT::visReadOnly);
  EXPECT_TRUE(OPM::noerr);
}

// Module A: TYPE T* = RECORD x*: INTEGER; p: POINTER TO RECORD END END.
void ExportA(int64_t tsize = 16) {
  OPT::Struct t = Record(nullptr, tsize);
  TypeDecl("T", t);
  Field(t, "x", OPT::inttyp, 0);
  Field(t, "p", Pointer(Record(nullptr, 0)), 8, OPT::visInternal);
}

TEST_F(SymWrite, ReexportedImportedTypeCarriesItsModuleAndHiddenPointer) {
  Begin("A");
  ExportA();
  Export();
  Begin("B");
  Import("A");
  ASSERT_TRUE(done_);
  OPT::Struct t = Find(Find(OPT::topScope->right, "A")->scope, "T")->typ;
  OPT::Struct e = Record(t, 24);
  TypeDecl("E", e);
  Field(e, "y", OPT::inttyp, 16);
  Decl("v", OPT::omVar, t);
  EXPECT_EQ(Export(), "");
  Bytes b;
  // E takes number 16 before its base is described, so A.T becomes 17 and v refers to it as -17.
  // The module name A is spelled out at its first use. The hidden pointer of A.T at offset 8 is
  // passed on although B itself never declares it.
  b.Head("B");
  b.Int(19).Int(34).Int(0).Name("E").Int(39);
  b.Int(34).Int(16).Name("A").Name("T").Int(39).Int(-12).Int(16).Int(8).Int(0);
  b.Int(25).Int(-5).Name("x").Int(0).Int(27).Int(8).Int(18);
  b.Int(24).Int(8).Int(0).Int(25).Int(-5).Name("y").Int(16).Int(18);
  b.Int(21).Int(-17).Name("v");
  EXPECT_EQ(Hex(Contents("B.sym")), Hex(b.s));
}

TEST_F(SymWrite, HiddenRecordFieldOfAnExtensionAnnouncesInheritedPointers) {
  // R0 = RECORD q: P END; R1 = RECORD (R0) END; T* = RECORD h: R1 END.
  Begin("M");
  OPT::Struct r0 = Record(nullptr, 8);
  Field(r0, "q", Pointer(Record(nullptr, 0)), 0, OPT::visInternal);
  // R1 has no pointer of its own, only the inherited q at offset 0. In T the field h lies at 8, so
  // the pointer is expected at 8 + 0 = 8, while the hidden LONGINT i leaves no entry at all.
  OPT::Struct r1 = Record(r0, 8);
  OPT::Struct t = Record(nullptr, 16);
  Field(t, "i", OPT::linttyp, 0, OPT::visInternal);
  Field(t, "h", r1, 8, OPT::visInternal);
  TypeDecl("T", t);
  Export();
  Bytes b;
  b.Head("M").Int(19).Int(34).Int(0).Name("T").Int(39).Int(-12).Int(16).Int(8).Int(0);
  b.Int(27).Int(8).Int(18);
  EXPECT_EQ(Hex(Contents("M.sym")), Hex(b.s));
}

}  // namespace
