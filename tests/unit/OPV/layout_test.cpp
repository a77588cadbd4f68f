// Sizes, alignments and field offsets on the built-in targets and on a
// natural-alignment target, for records built as the parser builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OPV/OPV.h"
#include "build.h"

using namespace layout_test;

namespace {

class Layout : public testing::Test {
 protected:
  void Start(const Target& t) {
    UseTarget(t);
    OPT::Init("M", 0);
    OPV::Init();
    OPM::StartPositions(0);
    OPM::noerr = true;
  }
  void TearDown() override { OPT::Close(); }
};

struct Expect {
  int64_t size, align, tail;
  std::vector<int64_t> offsets;  // of the record's own fields, in declaration order
};

void CheckRecord(OPT::Struct rec, const Expect& e, const std::string& what) {
  OPV::TypSize(rec);
  EXPECT_EQ(rec->size, e.size) << what << ": size";
  EXPECT_EQ(rec->align & 0xFFFF, e.align) << what << ": alignment";
  EXPECT_EQ((rec->sysflag >> 8) & 0xFF, e.tail) << what << ": tail padding";
  size_t i = 0;
  for (OPT::Object f = rec->link; f != nullptr && f->mode == OPT::omField; f = f->link, ++i) {
    ASSERT_LT(i, e.offsets.size()) << what << ": more fields than expected";
    EXPECT_EQ(f->adr, e.offsets[i]) << what << ": offset of " << f->name;
  }
  EXPECT_EQ(i, e.offsets.size()) << what << ": field count";
}

// One row per target: the same declarations, the layouts expected there.
struct Row {
  const Target* target;
  Expect mixed, r0, r1, chars, empty, nested, inner;
};

const Row kRows[] = {
    {&kX86_64,
     {64, 8, 0, {0, 4, 8, 16, 24, 32, 40, 48, 56}},
     {16, 8, 7, {0, 8}},
     {16, 8, 6, {9}},
     {3, 1, 0, {0, 1, 2}},
     {1, 1, 1, {}},
     {88, 8, 0, {0, 4, 16, 64, 80}},
     {8, 4, 0, {0, 4}}},
    {&kArmv7,
     {40, 8, 4, {0, 2, 4, 8, 12, 16, 24, 28, 32}},
     {8, 4, 3, {0, 4}},
     {8, 4, 2, {5}},
     {3, 1, 0, {0, 1, 2}},
     {1, 1, 1, {}},
     {44, 4, 0, {0, 2, 8, 32, 40}},
     {4, 2, 0, {0, 2}}},
    {&kGeneric,
     {36, 4, 0, {0, 2, 4, 8, 12, 16, 24, 28, 32}},
     {8, 4, 3, {0, 4}},
     {8, 4, 2, {5}},
     {3, 1, 0, {0, 1, 2}},
     {1, 1, 1, {}},
     {44, 4, 0, {0, 2, 8, 32, 40}},
     {4, 2, 0, {0, 2}}},
    // Record alignment follows the unrounded size, capped at 8, whatever the fields.
    {&kNatural,
     {64, 8, 0, {0, 4, 8, 16, 24, 32, 40, 48, 56}},
     {16, 8, 7, {0, 8}},
     {16, 8, 6, {9}},
     {4, 4, 1, {0, 1, 2}},
     {1, 1, 1, {}},
     {88, 8, 0, {0, 8, 16, 64, 80}},
     {8, 8, 0, {0, 4}}},
};

TEST_F(Layout, RecordsOnEveryTarget) {
  for (const Row& row : kRows) {
    Start(*row.target);
    const std::string t = row.target->name;
    OPT::Struct mixed = Record(nullptr, {{"c", OPT::chartyp}, {"i", OPT::inttyp},
                                         {"s", OPT::sinttyp}, {"l", OPT::linttyp},
                                         {"r", OPT::realtyp}, {"d", OPT::lrltyp},
                                         {"p", OPT::sysptrtyp}, {"q", ProcType()},
                                         {"set", OPT::settyp}});
    OPT::Struct r0 = Record(nullptr, {{"a", OPT::linttyp}, {"b", OPT::chartyp}});
    OPT::Struct r1 = Record(r0, {{"c", OPT::chartyp}});
    OPT::Struct chars = Record(nullptr, {{"x", OPT::chartyp}, {"y", OPT::chartyp}, {"z", OPT::chartyp}});
    OPT::Struct empty = Record(nullptr, {});
    OPT::Struct inner = Record(nullptr, {{"a", OPT::sinttyp}, {"b", OPT::inttyp}});
    OPT::Struct nested = Record(nullptr, {{"h", OPT::chartyp}, {"inner", inner},
                                          {"arr", Array(r0, 3)}, {"pa", Array(Pointer(r0), 2)},
                                          {"f", ProcType()}});
    DeclareType("R0", r0);
    DeclareType("R1", r1);
    CheckRecord(mixed, row.mixed, t + " mixed");
    CheckRecord(r1, row.r1, t + " extension");  // lays out its base first
    CheckRecord(r0, row.r0, t + " base");
    CheckRecord(chars, row.chars, t + " three chars");
    CheckRecord(empty, row.empty, t + " empty");
    CheckRecord(nested, row.nested, t + " nested");
    CheckRecord(inner, row.inner, t + " inner");
    EXPECT_EQ(FieldOf(r1, "a")->adr, 0) << t << ": inherited field keeps its offset";
    EXPECT_TRUE(OPM::noerr) << t;
    OPT::Close();
  }
}

TEST_F(Layout, ArraysPointersProcedures) {
  struct {
    const Target* target;
    int64_t arr3R0, open1, open2, ptr, proc;
  } const rows[] = {
      {&kX86_64, 48, 16, 24, 8, 8},
      {&kArmv7, 24, 8, 12, 4, 4},
      {&kGeneric, 24, 8, 12, 4, 4},
      {&kNatural, 48, 16, 24, 8, 8},
  };
  for (const auto& row : rows) {
    Start(*row.target);
    const char* t = row.target->name;
    OPT::Struct r0 = Record(nullptr, {{"a", OPT::linttyp}, {"b", OPT::chartyp}});
    DeclareType("R0", r0);
    OPT::Struct a = Array(r0, 3);
    OPT::Struct o1 = OpenArray(OPT::chartyp);
    OPT::Struct o2 = OpenArray(OpenArray(OPT::chartyp));
    OPT::Struct p = Pointer(r0);
    OPT::Struct q = ProcType();
    for (OPT::Struct s : {a, o1, o2, p, q}) OPV::TypSize(s);
    EXPECT_EQ(a->size, row.arr3R0) << t;
    EXPECT_EQ(o1->size, row.open1) << t;
    EXPECT_EQ(o2->size, row.open2) << t;
    EXPECT_EQ(OPV::OpenArrayDims(o1), 1) << t;
    EXPECT_EQ(OPV::OpenArrayDims(o2), 2) << t;
    EXPECT_EQ(p->size, row.ptr) << t;
    EXPECT_EQ(r0->size, row.arr3R0 / 3) << t << ": pointer sizes its base";
    EXPECT_EQ(q->size, row.proc) << t;
    EXPECT_TRUE(OPM::noerr) << t;
    OPT::Close();
  }
}

#if defined(__x86_64__)
// The host is the x86_64 target: the C compiler's own layout of the flattened
// structs must agree with ours, including the extension inside the tail padding.
TEST_F(Layout, HostCompilerAgreesOnX86_64) {
  struct Mixed { char c; int32_t i; int8_t s; int64_t l; float r; double d; void* p; void (*q)(); uint64_t set; };
  struct R1Flat { int64_t a; char b; char c; };
  struct Inner { int8_t a; int32_t b; };
  struct R0 { int64_t a; char b; };
  struct Nested { char h; Inner inner; R0 arr[3]; void* pa[2]; void (*f)(); };
  Start(kX86_64);
  OPT::Struct mixed = Record(nullptr, {{"c", OPT::chartyp}, {"i", OPT::inttyp},
                                       {"s", OPT::sinttyp}, {"l", OPT::linttyp},
                                       {"r", OPT::realtyp}, {"d", OPT::lrltyp},
                                       {"p", OPT::sysptrtyp}, {"q", ProcType()},
                                       {"set", OPT::settyp}});
  OPV::TypSize(mixed);
  EXPECT_EQ(mixed->size, int64_t(sizeof(Mixed)));
  EXPECT_EQ(FieldOf(mixed, "l")->adr, int64_t(offsetof(Mixed, l)));
  EXPECT_EQ(FieldOf(mixed, "set")->adr, int64_t(offsetof(Mixed, set)));
  OPT::Struct r0 = Record(nullptr, {{"a", OPT::linttyp}, {"b", OPT::chartyp}});
  DeclareType("R0", r0);
  OPT::Struct r1 = Record(r0, {{"c", OPT::chartyp}});
  OPV::TypSize(r1);
  EXPECT_EQ(r1->size, int64_t(sizeof(R1Flat)));
  EXPECT_EQ(FieldOf(r1, "c")->adr, int64_t(offsetof(R1Flat, c)));
  OPT::Struct inner = Record(nullptr, {{"a", OPT::sinttyp}, {"b", OPT::inttyp}});
  OPT::Struct nested = Record(nullptr, {{"h", OPT::chartyp}, {"inner", inner},
                                        {"arr", Array(r0, 3)}, {"pa", Array(Pointer(r0), 2)},
                                        {"f", ProcType()}});
  OPV::TypSize(nested);
  EXPECT_EQ(nested->size, int64_t(sizeof(Nested)));
  EXPECT_EQ(FieldOf(nested, "arr")->adr, int64_t(offsetof(Nested, arr)));
  EXPECT_EQ(FieldOf(nested, "f")->adr, int64_t(offsetof(Nested, f)));
}
#endif

TEST_F(Layout, SizesBeyondTheAddressRangeReport242) {
  struct {
    const Target* target;
    int64_t n;  // elements of LONGINT: the array alone overflows
  } const rows[] = {
      {&kX86_64, INT64_MAX / 4},
      {&kArmv7, int64_t{1} << 30},
      {&kGeneric, int64_t{1} << 29},  // 2^31 bytes: one past the range
  };
  for (const auto& row : rows) {
    Start(*row.target);
    OPT::Struct big = Array(OPT::linttyp, row.n);
    big->txtpos = 500;
    std::string log = LogOf([&] { OPV::TypSize(big); });
    EXPECT_NE(log.find(Err(242)), std::string::npos) << row.target->name << ": " << log;
    EXPECT_FALSE(OPM::noerr);
    EXPECT_GT(big->size, 0) << "a harmless size is left behind";
    OPT::Close();
  }
  // Two halves that fit alone overflow together in a record.
  Start(kArmv7);
  OPT::Struct half = Array(OPT::chartyp, (int64_t{1} << 30) + 8);
  OPT::Struct rec = Record(nullptr, {{"a", half}, {"b", half}});
  rec->txtpos = 700;
  std::string log = LogOf([&] { OPV::TypSize(rec); });
  EXPECT_EQ(half->size, (int64_t{1} << 30) + 8);
  EXPECT_NE(log.find(Err(242)), std::string::npos) << log;
  // The limit itself still fits.
  OPM::noerr = true;
  OPT::Struct edge = Array(OPT::chartyp, OPM::MaxIndex);
  OPV::TypSize(edge);
  EXPECT_EQ(edge->size, OPM::MaxIndex);
  EXPECT_TRUE(OPM::noerr);
}

// A record reaching itself through a pointer is the ordinary recursive type:
// no error whichever of the two the layout meets first, and the same layout.
TEST_F(Layout, RecordsReachingThemselvesThroughPointers) {
  for (bool recordFirst : {true, false}) {
    Start(kArmv7);
    OPT::Struct node = Record(nullptr, {{"next", OPT::undftyp}, {"key", OPT::chartyp}});
    OPT::Struct list = Pointer(node);
    node->link->typ = list;
    std::string log = LogOf([&] { OPV::TypSize(recordFirst ? node : list); });
    EXPECT_EQ(log, "") << (recordFirst ? "record first" : "pointer first");
    EXPECT_EQ(node->size, 8);
    EXPECT_EQ(node->align & 0xFFFF, 4);
    EXPECT_EQ(FieldOf(node, "key")->adr, 4);
    EXPECT_EQ(list->size, 4);
    EXPECT_TRUE(OPM::noerr);
    OPT::Close();
  }
  // The pointer leads to an array of the record: the array's size needs the
  // record's, which needs only the pointer's.
  for (bool recordFirst : {true, false}) {
    Start(kArmv7);
    OPT::Struct node = Record(nullptr, {{"p", OPT::undftyp}, {"c", OPT::chartyp}});
    OPT::Struct three = Array(node, 3);
    OPT::Struct ptr = Pointer(three);
    node->link->typ = ptr;
    std::string log = LogOf([&] { OPV::TypSize(recordFirst ? node : ptr); });
    EXPECT_EQ(log, "") << (recordFirst ? "record first" : "pointer first");
    EXPECT_EQ(node->size, 8);
    EXPECT_EQ(three->size, 24);
    EXPECT_TRUE(OPM::noerr);
    OPT::Close();
  }
  // Deeper: the pointer sits in an anonymous record inside the node, with an
  // anonymous record after it at each level; numbering follows the layout order.
  Start(kArmv7);
  OPT::Struct after = Record(nullptr, {});
  OPT::Struct inner = Record(nullptr, {{"p", OPT::undftyp}, {"z", after}});
  OPT::Struct last = Record(nullptr, {});
  OPT::Struct node = Record(nullptr, {{"in", inner}, {"w", last}});
  inner->link->typ = Pointer(node);
  std::string log = LogOf([&] { OPV::TypSize(node); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(after->align >> 16, 1);
  EXPECT_EQ(inner->align >> 16, 2);
  EXPECT_EQ(last->align >> 16, 3);
  EXPECT_EQ(node->align >> 16, 4);
  EXPECT_EQ(node->size, 12);
  EXPECT_EQ(FieldOf(node, "w")->adr, 8);
}

// Rounding an offset up to a field's or the record's alignment can itself leave
// the range; it must report 242, never wrap into a negative size.
TEST_F(Layout, AlignmentPastTheAddressRangeReports242) {
  struct {
    const Target* target;
    int64_t before;          // bytes of CHAR ahead, counted back from MaxIndex
    bool lintAfter;          // a LONGINT field follows (else the record's own rounding)
  } const rows[] = {
      {&kX86_64, 3, true},   // field rounding passes INT64_MAX
      {&kX86_64, 3, false},  // final rounding to the record's alignment 8
      {&kArmv7, 1, true},    // on 32 bits the same at 2^31 - 1
  };
  for (const auto& row : rows) {
    Start(*row.target);
    OPT::Struct chars = Array(OPT::chartyp, OPM::MaxIndex - row.before);
    OPT::Struct rec = row.lintAfter ? Record(nullptr, {{"a", chars}, {"b", OPT::linttyp}})
                                    : Record(nullptr, {{"b", OPT::linttyp}, {"a", Array(OPT::chartyp, OPM::MaxIndex - 8 - row.before)}});
    rec->txtpos = 600;
    std::string log = LogOf([&] { OPV::TypSize(rec); });
    EXPECT_NE(log.find("pos   600  " + Err(242)), std::string::npos) << row.target->name << ": " << log;
    EXPECT_GT(rec->size, 0) << row.target->name;
    for (OPT::Object f = rec->link; f != nullptr; f = f->link) EXPECT_GE(f->adr, 0) << f->name;
    OPT::Close();
  }
}

TEST_F(Layout, UndeclaredPointerBaseAndUndefinedTypes) {
  Start(kX86_64);
  OPT::Struct fwd = Pointer(OPT::undftyp);
  fwd->n = 1234;
  std::string log = LogOf([&] { OPV::TypSize(fwd); OPV::TypSize(fwd); });
  EXPECT_NE(log.find("pos  1234  " + Err(128)), std::string::npos) << log;
  EXPECT_EQ(log.find(Err(128)), log.rfind(Err(128))) << "reported once: " << log;
  EXPECT_EQ(fwd->size, 8);
  // A field left undefined by an earlier error: 58, and layout goes on.
  OPM::errpos = 3000;
  OPT::Struct bad = Record(nullptr, {{"u", OPT::undftyp}, {"i", OPT::inttyp}});
  log = LogOf([&] { OPV::TypSize(bad); });
  EXPECT_NE(log.find(Err(58)), std::string::npos) << log;
  EXPECT_GT(bad->size, 0);
  // A record that contains itself (only a damaged table can say so) ends with
  // 58 at the type instead of endless recursion.
  OPT::Struct self = Record(nullptr, {{"a", OPT::inttyp}});
  OPT::Struct arr = Array(self, 2);
  self->link->typ = arr;
  self->txtpos = 9000;
  log = LogOf([&] { OPV::TypSize(self); });
  EXPECT_NE(log.find("pos  9000  " + Err(58)), std::string::npos) << log;
  EXPECT_GT(self->size, 0);
}

}  // namespace
