// The predeclared identifiers and SYSTEM's objects: every name with its mode,
// type and number, the shape of both trees, and the target sizes copied in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OPM/OPM.h"
#include "OPT/OPT.h"

namespace {

// One predeclared name, in the order the language's tables enter them.
struct Predeclared {
  const char* name;
  int mode;
  int num;  // standard procedures: their number; types: their form; constants: their value
};

// The order of the rows matters as well as their content, because the tree shape is computed from
// it. NEW stands in both tables with different numbers, 30 here and 1 in the universe; the two
// lists live in separate trees, so the names do not collide.
const std::vector<Predeclared> kSystem = {
    {"BYTE", OPT::omType, OPT::formByte},     {"PTR", OPT::omType, OPT::formPointer},
    {"ADR", OPT::omStdProc, 20},  {"CC", OPT::omStdProc, 21},     {"LSH", OPT::omStdProc, 22},
    {"ROT", OPT::omStdProc, 23},  {"GET", OPT::omStdProc, 24},    {"PUT", OPT::omStdProc, 25},
    {"GETREG", OPT::omStdProc, 26}, {"PUTREG", OPT::omStdProc, 27}, {"BIT", OPT::omStdProc, 28},
    {"VAL", OPT::omStdProc, 29},  {"NEW", OPT::omStdProc, 30},    {"MOVE", OPT::omStdProc, 31},
};

// ASSERT has number 32 because the numbers 20 to 31 belong to SYSTEM's procedures.
const std::vector<Predeclared> kUniverse = {
    {"CHAR", OPT::omType, OPT::formChar},         {"SET", OPT::omType, OPT::formSet},
    {"REAL", OPT::omType, OPT::formReal},         {"INTEGER", OPT::omType, OPT::formInt},
    {"LONGINT", OPT::omType, OPT::formLongInt},   {"LONGREAL", OPT::omType, OPT::formLongReal},
    {"SHORTINT", OPT::omType, OPT::formShortInt}, {"BOOLEAN", OPT::omType, OPT::formBool},
    {"FALSE", OPT::omConst, 0}, {"TRUE", OPT::omConst, 1},
    {"HALT", OPT::omStdProc, 0},   {"NEW", OPT::omStdProc, 1},   {"ABS", OPT::omStdProc, 2},
    {"CAP", OPT::omStdProc, 3},    {"ORD", OPT::omStdProc, 4},   {"ENTIER", OPT::omStdProc, 5},
    {"ODD", OPT::omStdProc, 6},    {"MIN", OPT::omStdProc, 7},   {"MAX", OPT::omStdProc, 8},
    {"CHR", OPT::omStdProc, 9},    {"SHORT", OPT::omStdProc, 10}, {"LONG", OPT::omStdProc, 11},
    {"SIZE", OPT::omStdProc, 12},  {"INC", OPT::omStdProc, 13},  {"DEC", OPT::omStdProc, 14},
    {"INCL", OPT::omStdProc, 15},  {"EXCL", OPT::omStdProc, 16}, {"LEN", OPT::omStdProc, 17},
    {"COPY", OPT::omStdProc, 18},  {"ASH", OPT::omStdProc, 19},  {"ASSERT", OPT::omStdProc, 32},
};

// The tree that plain insertion in this order gives, written as
// "name(left,right)" with "-" for an empty side.
struct Ref {
  std::string name;
  Ref* left = nullptr;
  Ref* right = nullptr;
};

// Writes a node before its two sides, so two trees give the same text only if names and structure
// both agree. Inserting CHAR, SET, REAL gives CHAR(-,SET(REAL(-,-),-)).
std::string ShapeOf(const Ref* r) {
  if (r == nullptr) return "-";
  return r->name + "(" + ShapeOf(r->left) + "," + ShapeOf(r->right) + ")";
}

std::string Shape(const std::vector<Predeclared>& order) {
  // The vector gets its full size at once because the nodes point at each other; growing it later
  // could move them and leave those pointers dangling.
  std::vector<Ref> nodes(order.size());
  Ref* root = nullptr;
  for (size_t i = 0; i < order.size(); ++i) {
    nodes[i].name = order[i].name;
    // at points to the link to be filled, not to a node, so an empty tree needs no special case. A
    // smaller name goes left and any other goes right.
    Ref** at = &root;
    while (*at != nullptr) at = nodes[i].name < (*at)->name ? &(*at)->left : &(*at)->right;
    *at = &nodes[i];
  }
  return ShapeOf(root);
}

// The same notation for the symbol table's own nodes, so that the expected and the actual tree can
// be compared as strings.
std::string Shape(OPT::Object o) {
  if (o == nullptr) return "-";
  return std::string(o->name) + "(" + Shape(o->left) + "," + Shape(o->right) + ")";
}

// Relies on the tree being ordered by strcmp and returns nullptr when the name is not there. A
// misplaced node is thus reported as lacking even if it hangs somewhere in the tree.
OPT::Object Search(OPT::Object root, const char* name) {
  while (root != nullptr && std::strcmp(name, root->name) != 0)
    root = std::strcmp(name, root->name) < 0 ? root->left : root->right;
  return root;
}

class Universe : public testing::Test {
 protected:
  // Rebuilds the predeclared objects before each test, so no test depends on what another one did
  // to them.
  void SetUp() override { OPT::InitUniverse(); }
};

void CheckEntries(OPT::Object root, const std::vector<Predeclared>& table, const char* where) {
  for (const Predeclared& p : table) {
    OPT::Object obj = Search(root, p.name);
    // A fatal failure returns from this function only: the remaining rows of this table are
    // skipped, but the caller still goes on to check the other table.
    ASSERT_NE(obj, nullptr) << where << " lacks " << p.name;
    EXPECT_EQ(obj->mode, p.mode) << p.name;
    EXPECT_EQ(obj->mnolev, 0) << p.name;
    switch (p.mode) {
      case OPT::omType:
        EXPECT_EQ(obj->typ->form, p.num) << p.name;
        EXPECT_EQ(obj->typ->comp, OPT::compBasic) << p.name;
        // The type and its name object must point at each other.
        EXPECT_EQ(obj->typ->strobj, obj) << p.name;
        EXPECT_EQ(obj->vis, OPT::visExported) << p.name;
        // For basic types the reference number and all three fingerprints are the form itself. The
        // done flags must already be set, which marks these values as final and not still to be
        // computed.
        EXPECT_EQ(obj->typ->ref, p.num) << p.name;
        EXPECT_TRUE(obj->typ->allocated) << p.name;
        EXPECT_TRUE(obj->typ->idfpdone && obj->typ->fpdone) << p.name;
        EXPECT_EQ(obj->typ->idfp, p.num) << p.name;
        EXPECT_EQ(obj->typ->pbfp, p.num) << p.name;
        EXPECT_EQ(obj->typ->pvfp, p.num) << p.name;
        // The import table must be filled in advance, because symbol files refer to a basic type
        // by its number without describing it.
        EXPECT_EQ(OPT::impCtxt.ref[p.num], obj->typ) << p.name;
        break;
      case OPT::omConst:
        EXPECT_EQ(obj->typ, OPT::booltyp) << p.name;
        ASSERT_NE(obj->conval, nullptr) << p.name;
        EXPECT_EQ(obj->conval->intval, p.num) << p.name;
        break;
      default:
        EXPECT_EQ(obj->typ, OPT::notyp) << p.name;
        // A standard procedure has no address, so adr carries its number.
        EXPECT_EQ(obj->adr, p.num) << p.name;
        break;
    }
  }
}

TEST_F(Universe, EveryPredeclaredNameWithItsModeTypeAndNumber) {
  // universe is a scope head whose name tree hangs at right, while syslink is itself the root of
  // SYSTEM's tree.
  CheckEntries(OPT::universe->right, kUniverse, "the universe");
  CheckEntries(OPT::syslink, kSystem, "SYSTEM");
  EXPECT_EQ(OPT::universe->mode, OPT::omScopeHead);
  EXPECT_EQ(OPT::universe->left, nullptr);
  EXPECT_EQ(OPT::universe->link, nullptr);
  EXPECT_EQ(OPT::universe->mnolev, 0);
  // The named predeclared structures are the ones the other units refer to.
  struct { const char* name; OPT::Struct typ; } const named[] = {
      {"CHAR", OPT::chartyp},   {"SET", OPT::settyp},       {"REAL", OPT::realtyp},
      {"INTEGER", OPT::inttyp}, {"LONGINT", OPT::linttyp},  {"LONGREAL", OPT::lrltyp},
      {"SHORTINT", OPT::sinttyp}, {"BOOLEAN", OPT::booltyp},
  };
  for (const auto& n : named) EXPECT_EQ(Search(OPT::universe->right, n.name)->typ, n.typ) << n.name;
  EXPECT_EQ(Search(OPT::syslink, "BYTE")->typ, OPT::bytetyp);
  EXPECT_EQ(Search(OPT::syslink, "PTR")->typ, OPT::sysptrtyp);
}

// The shape depends on the insertion order alone, so this fails if two names are entered in
// another order even though every lookup would still succeed.
TEST_F(Universe, TreesHaveTheShapeOfTheirInsertionOrder) {
  EXPECT_EQ(Shape(OPT::universe->right), Shape(kUniverse));
  EXPECT_EQ(Shape(OPT::syslink), Shape(kSystem));
}

TEST_F(Universe, InternalStructuresAreBornLaidOutAndAnonymous) {
  struct { OPT::Struct typ; int form; } const internal[] = {
      {OPT::undftyp, OPT::formUndef}, {OPT::notyp, OPT::formNoType},
      {OPT::stringtyp, OPT::formString}, {OPT::niltyp, OPT::formNil},
  };
  for (const auto& s : internal) {
    EXPECT_EQ(s.typ->form, s.form);
    EXPECT_EQ(s.typ->comp, OPT::compBasic) << s.form;
    EXPECT_EQ(s.typ->ref, s.form);
    EXPECT_EQ(s.typ->size, OPM::ByteSize) << s.form;
    EXPECT_TRUE(s.typ->allocated) << s.form;
    EXPECT_EQ(s.typ->idfp, s.form);
    EXPECT_TRUE(s.typ->idfpdone && s.typ->fpdone) << s.form;
    // The name object exists even for an anonymous type; this check has to be fatal because the
    // next line reads through the pointer.
    ASSERT_NE(s.typ->strobj, nullptr) << s.form;
    EXPECT_EQ(s.typ->strobj->name[0], '\0') << "anonymous: " << s.form;
    EXPECT_EQ(OPT::impCtxt.ref[s.form], s.typ);
  }
  // The undefined type is its own base, so following BaseTyp from it does not reach a null
  // pointer.
  EXPECT_EQ(OPT::undftyp->BaseTyp, OPT::undftyp);
}

// Each size gets a value of its own, so that a swapped pair shows.
TEST_F(Universe, TargetSizesAreCopiedIntoEachBasicType) {
  struct Saved {
    // The sizes are global to the test program, so they are saved here and put back at the end.
    int byte, chr, set, real, intg, lint, lreal, sint, boolean, ptr;
  } const saved{OPM::ByteSize, OPM::CharSize, OPM::SetSize, OPM::RealSize, OPM::IntSize,
                OPM::LIntSize, OPM::LRealSize, OPM::SIntSize, OPM::BoolSize, OPM::PointerSize};
  OPM::ByteSize = 1;
  OPM::CharSize = 2;
  OPM::SetSize = 3;
  OPM::RealSize = 5;
  OPM::IntSize = 6;
  OPM::LIntSize = 7;
  OPM::LRealSize = 9;
  OPM::SIntSize = 10;
  OPM::BoolSize = 11;
  OPM::PointerSize = 12;
  // The types hold copies of the sizes, so this call must come after all the assignments above.
  OPT::SetTargetSizes();
  struct { OPT::Struct typ; int64_t size; const char* what; } const rows[] = {
      {OPT::bytetyp, 1, "BYTE"},    {OPT::chartyp, 2, "CHAR"},     {OPT::settyp, 3, "SET"},
      {OPT::realtyp, 5, "REAL"},    {OPT::inttyp, 6, "INTEGER"},   {OPT::linttyp, 7, "LONGINT"},
      {OPT::lrltyp, 9, "LONGREAL"}, {OPT::sinttyp, 10, "SHORTINT"}, {OPT::booltyp, 11, "BOOLEAN"},
      {OPT::sysptrtyp, 12, "PTR"},
  };
  // These checks are not fatal on purpose of order: a mismatch lets the test run on to the lines
  // that restore the sizes.
  for (const auto& r : rows) EXPECT_EQ(r.typ->size, r.size) << r.what;
  OPM::ByteSize = saved.byte;
  OPM::CharSize = saved.chr;
  OPM::SetSize = saved.set;
  OPM::RealSize = saved.real;
  OPM::IntSize = saved.intg;
  OPM::LIntSize = saved.lint;
  OPM::LRealSize = saved.lreal;
  OPM::SIntSize = saved.sint;
  OPM::BoolSize = saved.boolean;
  OPM::PointerSize = saved.ptr;
  // Restoring the parameters is not enough, since the basic types would keep the sizes from 1 to
  // 12; copying again brings both back in line.
  OPT::SetTargetSizes();
}

}  // namespace
