// Scopes, insertion and lookup, the universe, and the module's lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "../common/log_of.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/arena.h"

namespace {

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Each test starts with an empty module "Mod" on top of the universe. The sizes are assigned
// before SetTargetSizes, which brings them into the predeclared types that InitUniverse has set
// up. noerr is reset because a test that provokes errors leaves it false.
class Scopes : public testing::Test {
 protected:
  void SetUp() override {
    OPM::ByteSize = OPM::CharSize = OPM::BoolSize = OPM::SIntSize = 1;
    OPM::IntSize = 4;
    OPM::LIntSize = OPM::SetSize = OPM::LRealSize = OPM::PointerSize = 8;
    OPM::RealSize = 4;
    OPT::InitUniverse();
    OPT::SetTargetSizes();
    OPM::StartPositions(0);
    OPM::noerr = true;
    OPT::Init("Mod", 0);
  }
  void TearDown() override { OPT::Close(); }
};

// The type is INTEGER whatever the mode, even for procedures and modules; callers that need more,
// such as a module's scope, set it afterwards.
OPT::Object Declare(const char* name, int mode = OPT::omVar) {
  OPT::Object obj;
  OPT::Insert(name, obj);
  obj->mode = mode;
  obj->typ = OPT::inttyp;
  return obj;
}

// Find takes the name from the scanner's global OPS::name and not from a parameter, so each Lookup
// overwrites it.
OPT::Object Lookup(const char* name) {
  std::strcpy(OPS::name, name);
  OPT::Object res;
  OPT::Find(res);
  return res;
}

TEST_F(Scopes, InnerDeclarationsHideOuterOnesUntilTheirScopeCloses) {
  OPT::Object global = Declare("g");
  OPT::Object other = Declare("h");
  OPT::Object proc = Declare("P", OPT::omLocalProc);
  OPT::OpenScope(1, proc);
  EXPECT_EQ(proc->scope, OPT::topScope);
  EXPECT_EQ(OPT::topScope->link, proc);
  OPT::Object local = Declare("g");
  EXPECT_EQ(local->mnolev, 1);
  // This scope stays empty and has no owner, so the lookups below have to pass through it to reach
  // the outer ones.
  OPT::OpenScope(2, nullptr);
  EXPECT_EQ(Lookup("g"), local) << "nearest enclosing scope first";
  EXPECT_EQ(Lookup("h"), other) << "through two scopes";
  EXPECT_EQ(Lookup("CHAR"), OPT::chartyp->strobj) << "the universe last";
  OPT::CloseScope();
  OPT::CloseScope();
  EXPECT_EQ(Lookup("g"), global);
  EXPECT_EQ(global->mnolev, 0);
  EXPECT_EQ(Lookup("nothing"), nullptr);
  EXPECT_TRUE(OPM::noerr);
}

TEST_F(Scopes, PredeclaredNamesMayBeRedeclaredButSystemIsHidden) {
  OPT::Object mine = Declare("INTEGER", OPT::omType);
  EXPECT_TRUE(OPM::noerr);
  EXPECT_EQ(Lookup("INTEGER"), mine);
  // INTEGER is left out of the table because its name now leads to the object declared above,
  // which hides the universe's.
  struct { const char* name; OPT::Struct typ; int form; int64_t size; } const types[] = {
      {"BOOLEAN", OPT::booltyp, OPT::formBool, 1},  {"CHAR", OPT::chartyp, OPT::formChar, 1},
      {"SHORTINT", OPT::sinttyp, OPT::formShortInt, 1}, {"LONGINT", OPT::linttyp, OPT::formLongInt, 8},
      {"REAL", OPT::realtyp, OPT::formReal, 4},     {"LONGREAL", OPT::lrltyp, OPT::formLongReal, 8},
      {"SET", OPT::settyp, OPT::formSet, 8},
  };
  for (const auto& t : types) {
    OPT::Object obj = Lookup(t.name);
    ASSERT_NE(obj, nullptr) << t.name;
    EXPECT_EQ(obj->mode, OPT::omType) << t.name;
    EXPECT_EQ(obj->typ, t.typ) << t.name;
    EXPECT_EQ(t.typ->form, t.form) << t.name;
    EXPECT_EQ(t.typ->ref, t.form) << t.name;
    EXPECT_EQ(t.typ->size, t.size) << t.name;
    EXPECT_EQ(OPT::impCtxt.ref[t.form], t.typ) << t.name;
  }
  EXPECT_EQ(Lookup("TRUE")->conval->intval, 1);
  EXPECT_EQ(Lookup("ASSERT")->adr, OPT::spAssert);
  EXPECT_EQ(Lookup("NEW")->adr, OPT::spNew) << "the universe's NEW, not SYSTEM's";
  for (const char* sys : {"BYTE", "PTR", "ADR", "VAL", "MOVE"}) EXPECT_EQ(Lookup(sys), nullptr) << sys;
  // SYSTEM's objects are reached as an import.
  OPT::Object sys = Declare("S", OPT::omModule);
  // Pointing the scope at syslink makes S act as an imported module. FindImport then searches
  // SYSTEM's own objects, so NEW gives spSysNew here, although the plain lookup above gave spNew.
  sys->scope = OPT::syslink;
  OPT::Object res;
  std::strcpy(OPS::name, "NEW");
  OPT::FindImport(sys, res);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->adr, OPT::spSysNew);
  std::strcpy(OPS::name, "PTR");
  OPT::FindImport(sys, res);
  EXPECT_EQ(res->typ, OPT::sysptrtyp);
  EXPECT_EQ(OPT::sysptrtyp->size, 8);
}

TEST_F(Scopes, MultiplyDefinedNamesReportError1AndStillGetObjects) {
  OPT::Object first = nullptr, second = nullptr, third = nullptr;
  std::string log = LogOf([&] {
    // Errors are logged at the errpos in force when the duplicate is inserted: the second x at 77,
    // the third at 500. The first x and y add none, which makes two in all.
    OPM::errpos = 77;
    first = Declare("x");
    second = Declare("x");
    OPM::errpos = 500;
    third = Declare("x");
    Declare("y");
  });
  // The blank after the 1 keeps longer error numbers such as 10 from being counted.
  EXPECT_EQ(Count(log, "err 1 "), 2) << log;
  EXPECT_NE(log.find("pos    77  err 1 "), std::string::npos) << log;
  EXPECT_NE(log.find("pos   500  err 1 "), std::string::npos) << log;
  EXPECT_FALSE(OPM::noerr);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(first->right, second) << "a duplicate goes right, as a greater name";
  EXPECT_EQ(Lookup("x"), first);
}

TEST_F(Scopes, FieldsAreFoundThroughExtensions) {
  auto field = [](const char* name) {
    OPT::Object f = OPT::NewObj();
    std::strcpy(f->name, name);
    f->mode = OPT::omField;
    return f;
  };
  OPT::Struct base = OPT::NewStr(OPT::formComp, OPT::compRecord);
  // NewStr presets BaseTyp to undftyp, so it is cleared here to mark a record without a base,
  // where the search for a field ends.
  base->BaseTyp = nullptr;
  OPT::Object b = field("b"), a = field("a"), c = field("c");
  base->link = b;  // tree: b with a on the left, c on the right
  b->left = a;
  b->right = c;
  OPT::Struct ext = OPT::NewStr(OPT::formComp, OPT::compRecord);
  ext->BaseTyp = base;
  OPT::Object a2 = field("a"), d = field("d");
  ext->link = d;
  d->left = a2;
  OPT::Object res;
  // The search goes from a record to its base and not back: ext finds its own a before the base's,
  // and c through the base, but d is unknown in base. Types that are not records give null.
  struct { const char* name; OPT::Struct in; OPT::Object want; } const cases[] = {
      {"c", ext, c}, {"a", ext, a2}, {"d", ext, d}, {"a", base, a}, {"d", base, nullptr},
      {"z", ext, nullptr}, {"a", OPT::undftyp, nullptr}, {"a", OPT::inttyp, nullptr},
  };
  for (const auto& k : cases) {
    OPT::FindField(k.name, k.in, res);
    EXPECT_EQ(res, k.want) << k.name;
  }
}

TEST_F(Scopes, ImportedTypesUsedOnlyInternallyStayHidden) {
  auto obj = [](const char* name, int mode, int vis) {
    OPT::Object o = OPT::NewObj();
    std::strcpy(o->name, name);
    o->mode = mode;
    o->vis = vis;
    return o;
  };
  OPT::Object v = obj("V", OPT::omVar, OPT::visExported);
  OPT::Object hidden = obj("H", OPT::omType, OPT::visInternal);
  OPT::Object shown = obj("W", OPT::omType, OPT::visExported);
  // The tree is linked by hand, so it must keep name order, H < V < W, for the search to reach
  // each object.
  v->left = hidden;
  v->right = shown;
  OPT::Object mod = Declare("Imp", OPT::omModule);
  mod->scope = v;
  OPT::Object res;
  struct { const char* name; OPT::Object want; } const cases[] = {
      {"V", v}, {"W", shown}, {"H", nullptr}, {"X", nullptr}};
  for (const auto& k : cases) {
    std::strcpy(OPS::name, k.name);
    OPT::FindImport(mod, res);
    EXPECT_EQ(res, k.want) << k.name;
  }
  EXPECT_TRUE(v->used);
  EXPECT_TRUE(shown->used);
  EXPECT_FALSE(hidden->used);
}

TEST_F(Scopes, NewRecordsStartEmptyWithTheirDefaults) {
  OPM::errpos = 42;
  OPT::Struct s = OPT::NewStr(OPT::formComp, OPT::compArray);
  EXPECT_EQ(s->ref, 255);
  EXPECT_EQ(s->size, -1);
  EXPECT_EQ(s->BaseTyp, OPT::undftyp);
  EXPECT_EQ(s->txtpos, 42);
  // The position comes from errpos only for other forms; a formUndef structure gets 0 even though
  // errpos is still 42.
  EXPECT_EQ(OPT::NewStr(OPT::formUndef, OPT::compBasic)->txtpos, 0);
  OPT::Node n = OPT::NewNode(OPT::ncWhile);
  EXPECT_EQ(n->class_, OPT::ncWhile);
  EXPECT_EQ(n->left, nullptr);
  char* ext = OPT::NewExt();
  for (int i = 0; i < OPT::ExtLen; ++i) ASSERT_EQ(ext[i], 0);
  EXPECT_EQ(OPT::undftyp->BaseTyp, OPT::undftyp);
}

TEST(Arena, HugeRequestsFailInsteadOfWrappingIntoSmallBlocks) {
  OPT::Arena arena;
  // Rounding such a size up to an alignment overflows: with 16-byte steps, SIZE_MAX + 15 wraps to
  // 14. The request has to throw before that, and leave Bytes at 0.
  EXPECT_THROW(arena.Allocate(SIZE_MAX), std::bad_alloc);
  EXPECT_THROW(arena.Allocate(SIZE_MAX - 8), std::bad_alloc);
  EXPECT_EQ(arena.Bytes(), 0u);
  // Large but possible requests get a chunk of their own, zeroed.
  auto* big = static_cast<unsigned char*>(arena.Allocate(200 * 1024));
  EXPECT_EQ(big[200 * 1024 - 1], 0);
  // A request for 3 bytes must still return an address aligned for any standard scalar type.
  auto* small = static_cast<unsigned char*>(arena.Allocate(3));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % alignof(std::max_align_t), 0u);
}

TEST_F(Scopes, InitAndCloseFrameOneModule) {
  EXPECT_STREQ(OPT::SelfName, "Mod");
  EXPECT_EQ(OPT::GlbMod[0], OPT::topScope);
  EXPECT_STREQ(OPT::topScope->name, "Mod");
  EXPECT_EQ(OPT::topScope->left, OPT::universe);
  EXPECT_EQ(OPT::nofGmod, 1);
  EXPECT_FALSE(OPT::newsf);
  EXPECT_FALSE(OPT::extsf);
  Declare("only");
  // This entry and GlbMod[5] are filled by hand, so that the null checks after Close prove that it
  // clears them.
  OPT::impCtxt.ref[OPT::FirstRef] = OPT::NewStr(OPT::formPointer, OPT::compBasic);
  OPT::GlbMod[5] = OPT::NewObj();
  EXPECT_GT(OPT::ModuleArena().Bytes(), 0u);
  OPT::Close();
  EXPECT_EQ(OPT::ModuleArena().Bytes(), 0u) << "the module's records are released";
  EXPECT_EQ(OPT::topScope, OPT::universe);
  for (OPT::Object m : OPT::GlbMod) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(OPT::impCtxt.ref[OPT::FirstRef], nullptr);
  EXPECT_EQ(OPT::impCtxt.ref[OPT::formInt], OPT::inttyp) << "preset references stay";
  // The next module sees the universe, and nothing of the previous one.
  OPT::Init("Next", uint64_t{1} << OPM::optExtendSymFile);
  EXPECT_FALSE(OPT::newsf);
  EXPECT_TRUE(OPT::extsf);
  EXPECT_EQ(Lookup("only"), nullptr);
  EXPECT_EQ(Lookup("LONGINT"), OPT::linttyp->strobj);
  OPT::Close();
  // This module is left open for TearDown, which closes it.
  OPT::Init("Third", uint64_t{1} << OPM::optNewSymFile);
  EXPECT_TRUE(OPT::newsf);
  EXPECT_TRUE(OPT::extsf);
}

}  // namespace
