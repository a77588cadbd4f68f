// Scopes, the module's lifetime, and name insertion and lookup.
#include <cstring>

#include "OPM/OPM.h"
#include "OPT/OPT.h"
#include "OPT/arena.h"
#include "OPT/names.h"

namespace OPT {

namespace {

Object Search(Object root, const NameKey& name) {
  Object obj = root;
  while (obj != nullptr) {
    int c = CompareNames(name, obj->name);
    if (c == 0) return obj;
    obj = c < 0 ? obj->left : obj->right;
  }
  return nullptr;
}

void CopyName(OPS::Name& dst, const char* src) {
  size_t n = std::strlen(src);
  if (n > sizeof(OPS::Name) - 1) n = sizeof(OPS::Name) - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

void OpenScope(int level, Object owner) {
  Object head = NewObj();
  head->mode = omScopeHead;
  head->mnolev = level;
  head->link = owner;
  if (owner != nullptr) owner->scope = head;
  head->left = topScope;
  head->right = nullptr;
  head->scope = nullptr;
  topScope = head;
}

void CloseScope() {
  if (topScope != nullptr) topScope = topScope->left;
}

void Init(const char* name, uint64_t opt) {
  InitUniverse();
  topScope = universe;
  OpenScope(0, nullptr);
  SYSimported = false;
  CopyName(SelfName, name);
  CopyName(topScope->name, name);
  GlbMod[0] = topScope;
  nofGmod = 1;
  newsf = OPM::has(opt, OPM::optNewSymFile);
  extsf = newsf || OPM::has(opt, OPM::optExtendSymFile);
  sfpresent = true;
  symNew = false;
  symExtended = false;
  nofhdfld = 0;
}

void Close() {
  // The module scope is closed whatever the parser left open after errors:
  // after this the universe is the only scope and holds nothing of the module.
  topScope = universe;
  for (Object& m : GlbMod) m = nullptr;
  nofGmod = 0;
  for (int i = FirstRef; i < MaxRef; ++i) {
    impCtxt.ref[i] = nullptr;
    impCtxt.old[i] = nullptr;
  }
  ModuleArena().Release();
}

void Insert(const char* name, Object& obj) {
  const NameKey key(name);
  Object ob0 = topScope;
  Object ob1 = ob0->right;
  bool left = false;
  while (ob1 != nullptr) {
    int c = CompareNames(key, ob1->name);
    if (c == 0) OPM::err(1);  // and on to the right: the new object still gets a place
    left = c < 0;
    ob0 = ob1;
    ob1 = left ? ob1->left : ob1->right;
  }
  ob1 = NewObj();
  ob1->leaf = true;
  if (left) ob0->left = ob1; else ob0->right = ob1;
  ob1->left = nullptr;
  ob1->right = nullptr;
  CopyName(ob1->name, name);
  ob1->mnolev = topScope->mnolev;
  obj = ob1;
}

void Find(Object& res) {
  const NameKey key(OPS::name);
  for (Object head = topScope; head != nullptr; head = head->left) {
    res = Search(head->right, key);
    if (res != nullptr) return;
  }
  res = nullptr;
}

void FindImport(Object mod, Object& res) {
  res = Search(mod->scope, NameKey(OPS::name));
  if (res == nullptr) return;
  // A type the file carries only because exported objects use it stays hidden.
  if (res->mode == omType && res->vis == visInternal) {
    res = nullptr;
    return;
  }
  res->used = true;
}

void FindField(const char* name, Struct typ, Object& res) {
  // Only records have fields; stopping at anything else also ends the walk for
  // undftyp, which is its own base type.
  const NameKey key(name);
  for (; typ != nullptr && typ->comp == compRecord; typ = typ->BaseTyp) {
    res = Search(typ->link, key);
    if (res != nullptr) return;
  }
  res = nullptr;
}

}  // namespace OPT
