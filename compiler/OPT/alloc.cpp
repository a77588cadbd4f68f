// The allocation helpers: the only way records of the table come to exist.
#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/arena.h"

namespace OPT {

namespace {
template <class T>
T* Zeroed() {
  // The records are plain aggregates: zeroed bytes are their empty state.
  return static_cast<T*>(Allocate(sizeof(T)));
}
}  // namespace

Const NewConst() { return Zeroed<ConstDesc>(); }

Object NewObj() { return Zeroed<ObjDesc>(); }

Struct NewStr(int form, int comp) {
  Struct typ = Zeroed<StrDesc>();
  typ->form = form;
  typ->comp = comp;
  typ->ref = MaxRef;
  typ->size = -1;
  typ->BaseTyp = undftyp;
  if (form != formUndef) typ->txtpos = OPM::errpos;
  return typ;
}

Node NewNode(int class_) {
  Node n = Zeroed<NodeDesc>();
  n->class_ = class_;
  return n;
}

char* NewExt() { return static_cast<char*>(Allocate(ExtLen)); }

char* NewText(size_t n) { return static_cast<char*>(Allocate(n)); }

}  // namespace OPT
