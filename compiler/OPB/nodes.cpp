// Node construction: leaves, constants, statement nodes and lists, and the
// helpers that type or reshape a single constant.
#include <cmath>
#include <cstring>

#include "OPB/builder.h"

namespace OPB {

// Second result of log, overwritten by each call; callers use it at once.
int exp = 0;

static void ForwardTypSize(OPT::Struct typ) { OPT::typSize(typ); }
// SizeOf calls through this pointer, so the size routine can be exchanged without touching it.
OPT::TypSizeProc typSize = ForwardTypSize;

OPT::Node NewLeaf(OPT::Object obj) {
  OPT::Node node;
  switch (obj->mode) {
    case OPT::omVar:
      node = OPT::NewNode(OPT::ncVar);
      node->readonly = obj->vis == OPT::visReadOnly && obj->mnolev < 0;
      break;
    case OPT::omVarPar:
      node = OPT::NewNode(OPT::ncVarPar);
      break;
    case OPT::omConst:
      node = OPT::NewNode(OPT::ncConst);
      node->conval = OPT::NewConst();
      // Folding writes into conval, so a shared value would change the declared constant for later
      // uses.
      if (obj->conval != nullptr) *node->conval = *obj->conval;  // a private copy
      break;
    case OPT::omType:
      node = OPT::NewNode(OPT::ncType);
      break;
    case OPT::omLocalProc:
    case OPT::omGlobalProc:
    case OPT::omStdProc:
    case OPT::omCodeProc:
    case OPT::omInterruptProc:
      node = OPT::NewNode(OPT::ncProc);
      break;
    default:
      OPM::err(127);
      // A node is returned after the error as well, so the caller can go on with its obj and typ.
      node = OPT::NewNode(OPT::ncVar);
      break;
  }
  node->obj = obj;
  node->typ = obj->typ;
  return node;
}

void Construct(int class_, OPT::Node& x, OPT::Node y) {
  // The old x becomes the left child and the new node takes its place, so repeated calls nest to
  // the left.
  OPT::Node node = OPT::NewNode(class_);
  node->typ = OPT::notyp;
  node->left = x;
  node->right = y;
  x = node;
}

void Link(OPT::Node& x, OPT::Node& last, OPT::Node y) {
  // An empty y leaves the list and its end as they are. last is read only when x is not empty, so
  // it needs no value before the first call.
  if (y == nullptr) return;
  if (x == nullptr) x = y;
  else last->link = y;
  // y may be a list itself; last must reach its end, or the next Link would cut off the rest.
  last = y;
  while (last->link != nullptr) last = last->link;
}

void BindNodes(int class_, OPT::Struct typ, OPT::Node& x, OPT::Node y) {
  OPT::Node node = OPT::NewNode(class_);
  node->typ = typ;
  node->left = x;
  node->right = y;
  x = node;
}

OPT::Node NewOpNode(int class_, int subcl, OPT::Node left, OPT::Node right, OPT::Struct typ) {
  OPT::Node node = OPT::NewNode(class_);
  node->subcl = subcl;
  node->left = left;
  node->right = right;
  node->typ = typ;
  return node;
}

static OPT::Node NewConstNode(OPT::Struct typ) {
  OPT::Node x = OPT::NewNode(OPT::ncConst);
  // Nil, EmptySet and NewNulChar set no value, so they rely on the one NewConst delivers.
  x->conval = OPT::NewConst();
  x->typ = typ;
  return x;
}

OPT::Node NewIntConst(int64_t v) {
  // SHORTINT is provisional: SetIntType picks the type that fits v.
  OPT::Node x = NewConstNode(OPT::sinttyp);
  x->conval->intval = v;
  SetIntType(x);
  return x;
}

OPT::Node NewRealConst(double r, OPT::Struct typ) {
  OPT::Node x = NewConstNode(typ);
  x->conval->realval = r;
  x->conval->intval = -1;
  return x;
}

// The text is copied up to its 0X and never beyond one string buffer, so a short
// source buffer is not over-read.
OPT::Node NewString(const char* str, int64_t len) {
  OPT::Node x = NewConstNode(OPT::stringtyp);
  x->conval->ext = OPT::NewExt();
  size_t n = 0;
  while (n < OPT::ExtLen - 1 && str[n] != 0) {
    x->conval->ext[n] = str[n];
    ++n;
  }
  x->conval->ext[n] = 0;
  x->conval->intval = -1;
  x->conval->intval2 = len;
  return x;
}

OPT::Node NewBoolConst(bool b) {
  OPT::Node x = NewConstNode(OPT::booltyp);
  // TRUE must be exactly 1, as OptIf compares with 1.
  x->conval->intval = b ? 1 : 0;
  return x;
}

OPT::Node Nil() { return NewConstNode(OPT::niltyp); }

OPT::Node EmptySet() { return NewConstNode(OPT::settyp); }

OPT::Node NewNulChar() { return NewConstNode(OPT::chartyp); }

void SetIntType(OPT::Node node) {
  int64_t v = node->conval->intval;
  // The ranges are tried from the narrowest up, so a constant gets the smallest type that holds
  // it. A value beyond LONGINT gets 203 and continues as 1.
  if (v >= OPM::MinSInt && v <= OPM::MaxSInt) node->typ = OPT::sinttyp;
  else if (v >= OPM::MinInt && v <= OPM::MaxInt) node->typ = OPT::inttyp;
  else if (v >= OPM::MinLInt && v <= OPM::MaxLInt) node->typ = OPT::linttyp;
  else {
    OPM::err(203);
    node->conval->intval = 1;
    node->typ = OPT::sinttyp;
  }
}

void CharToString(OPT::Node n) {
  // The character is saved first, because intval is overwritten below.
  char ch = static_cast<char>(n->conval->intval);
  n->typ = OPT::stringtyp;
  n->conval->ext = OPT::NewExt();
  n->conval->ext[0] = ch;
  n->conval->ext[1] = 0;
  // The length includes the closing 0X: 'a' has 2, while 0X is the empty string with 1.
  n->conval->intval2 = ch == 0 ? 1 : 2;
  n->conval->intval = -1;
  n->obj = nullptr;
}

bool NotVar(OPT::Node x) {
  if (IsDesignator(x)) return false;
  // A type transfer of a designator still names a variable, so it counts as one.
  return !(x->class_ == OPT::ncMonadic && x->subcl == OPT::opVal && x->left != nullptr &&
           IsDesignator(x->left));
}

int64_t log(int64_t x) {
  exp = 0;
  // Without this test zero would loop forever, as its lowest bit never becomes 1. For 40 the loop
  // leaves 5 and exp = 3.
  if (x > 0) {
    while ((x & 1) == 0) {
      x >>= 1;
      ++exp;
    }
  }
  return x;
}

// A NaN fails the comparison too and is replaced like an overflow.
void CheckRealType(int f, int nr, OPT::Const x) {
  double max = f == OPT::formReal ? OPM::MaxReal : OPM::MaxLReal;
  if (!(std::fabs(x->realval) <= max)) {
    OPM::err(nr);
    x->realval = 1.0;
  }
  x->intval = -1;
}

bool Extends(OPT::Struct t, OPT::Struct t0) {
  while (t != nullptr && t != t0 && t != OPT::undftyp) t = t->BaseTyp;
  // True when t is t0 itself or reaches it through its base types. An undefined type on the way
  // also counts, which avoids a second error.
  return t != nullptr;
}

// x: ncIfElse, left = the arms (ncIfArm: left condition, right statements).
void OptIf(OPT::Node& x) {
  if (x == nullptr || x->left == nullptr) return;
  // Leading constant conditions are settled first. TRUE replaces the whole statement by its arm,
  // FALSE drops the arm, and if none is left the ELSE part remains, which may be null. The loop
  // therefore ends with a first arm that is not constant and that pred can start from.
  while (IsConst(x->left->left)) {
    OPT::Node arm = x->left;
    if (arm->left->conval->intval == 1) {
      x = arm->right;
      return;
    }
    if (arm->link == nullptr) {
      x = x->right;
      return;
    }
    x->left = arm->link;
  }
  OPT::Node pred = x->left;
  for (OPT::Node arm = pred->link; arm != nullptr; arm = arm->link) {
    if (!IsConst(arm->left)) {
      pred = arm;
    } else if (arm->left->conval->intval == 1) {
      // A later TRUE arm becomes the ELSE part and ends the list, since nothing after it can be
      // reached.
      pred->link = nullptr;
      x->right = arm->right;
      return;
    } else {
      // pred stays where it is when a FALSE arm is unlinked, so several in a row disappear
      // correctly.
      pred->link = arm->link;
    }
  }
}

void Enter(OPT::Node& procdec, OPT::Node stat, OPT::Object proc) {
  OPT::Node x = OPT::NewNode(OPT::ncEnter);
  x->typ = OPT::notyp;
  x->obj = proc;
  x->left = procdec;
  x->right = stat;
  procdec = x;
}

void Inittd(OPT::Node& inittd, OPT::Node& last, OPT::Struct typ) {
  OPT::Node node = OPT::NewNode(OPT::ncInitTypeDesc);
  node->typ = typ;
  node->conval = OPT::NewConst();
  node->conval->intval = typ->txtpos;
  // As in Link, last is valid only once the list has a first node.
  if (inittd == nullptr) inittd = node;
  else last->link = node;
  last = node;
}

}  // namespace OPB
