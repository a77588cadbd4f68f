// Statement nodes: lists, IF simplification, bodies and type-descriptor lists.
#include "builder_fixture.h"

namespace opb_test {
namespace {

using namespace OPT;

class Nodes : public Builder {};

// A statement standing for itself: an exit node tagged with a number.
Node Stat(int tag) {
  Node s = nullptr;
  OPB::Construct(ncExit, s, nullptr);
  s->conval = NewConst();
  s->conval->intval = tag;
  return s;
}

int Tag(Node s) { return s == nullptr ? 0 : static_cast<int>(s->conval->intval); }

// IF c1 THEN 1 ELSIF c2 THEN 2 ... ELSE e END; a condition is 't', 'f' or a variable 'v'.
Node If(const std::string& conds, int elseTag) {
  Node arms = nullptr, last = nullptr;
  for (size_t i = 0; i < conds.size(); ++i) {
    Node c = conds[i] == 'v' ? Var(booltyp) : Bool(conds[i] == 't');
    Node arm = c;
    OPB::Construct(ncIfArm, arm, Stat(static_cast<int>(i) + 1));
    OPB::Link(arms, last, arm);
  }
  Node x = arms;
  OPB::Construct(ncIfElse, x, elseTag ? Stat(elseTag) : nullptr);
  return x;
}

// "arms tags / else tag", or "stat N" when a single statement remains.
std::string Describe(Node x) {
  if (x == nullptr) return "none";
  if (x->class_ != ncIfElse) return "stat " + std::to_string(Tag(x));
  std::string s;
  for (Node a = x->left; a != nullptr; a = a->link) s += std::to_string(Tag(a->right));
  return s + "/" + std::to_string(Tag(x->right));
}

TEST_F(Nodes, OptIf) {
  struct Row { const char* conds; int elseTag; const char* result; };
  const Row rows[] = {
      {"t", 9, "stat 1"},     {"f", 9, "stat 9"},    {"f", 0, "none"},
      {"v", 9, "1/9"},        {"fv", 9, "2/9"},      {"ft", 9, "stat 2"},
      {"vtv", 9, "1/2"},      {"vfv", 9, "13/9"},    {"vff", 0, "1/0"},
      {"ffv", 0, "3/0"},      {"vvt", 0, "12/3"},    {"tv", 9, "stat 1"},
  };
  for (const auto& r : rows) {
    Node x = If(r.conds, r.elseTag);
    OPB::OptIf(x);
    EXPECT_EQ(Describe(x), r.result) << r.conds << " else " << r.elseTag;
  }
}

TEST_F(Nodes, ListsBodiesAndDescriptors) {
  Node head = nullptr, last = nullptr;
  Node a = Stat(1), b = Stat(2), c = Stat(3);
  b->link = c;  // appending a list moves the tail to its end
  OPB::Link(head, last, a);
  OPB::Link(head, last, b);
  OPB::Link(head, last, nullptr);
  EXPECT_EQ(head, a);
  EXPECT_EQ(a->link, b);
  EXPECT_EQ(last, c);

  Object proc = NewObject("P", omLocalProc, notyp);
  Node procs = Stat(7);
  OPB::Enter(procs, head, proc);
  EXPECT_EQ(procs->class_, ncEnter);
  EXPECT_EQ(procs->obj, proc);
  EXPECT_EQ(Tag(procs->left), 7);
  EXPECT_EQ(procs->right, a);

  Node td = nullptr, tdLast = nullptr;
  Struct r1 = Record(), r2 = Record();
  r1->txtpos = 40;
  r2->txtpos = 80;
  OPB::Inittd(td, tdLast, r1);
  OPB::Inittd(td, tdLast, r2);
  EXPECT_EQ(td->typ, r1);
  EXPECT_EQ(td->conval->intval, 40);
  EXPECT_EQ(td->link, tdLast);
  EXPECT_EQ(tdLast->typ, r2);
}

}  // namespace
}  // namespace opb_test
