#pragma once
// Building small module interfaces by hand, exporting them through the real
// symbol-file channel in a fresh directory, and spelling expected bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "../common/fresh_dir.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"

namespace symtest {

// Expected bytes of a symbol file, spelled independently of the writer.
struct Bytes {
  std::string s;
  Bytes& Int(int64_t x) {  // the compact encoding
    while (x < -64 || x > 63) {
      s += static_cast<char>((x & 127) + 128);
      x >>= 7;
    }
    s += static_cast<char>(x & 127);
    return *this;
  }
  Bytes& Name(const char* n) {
    s.append(n);
    s += '\0';
    return *this;
  }
  Bytes& Raw(std::initializer_list<int> b) {
    for (int c : b) s += static_cast<char>(c);
    return *this;
  }
  Bytes& Head(const char* mod) { return Raw({0xF7}).Int(16).Name(mod); }
};

inline std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

// A fresh directory per test, the x86_64 sizes, and one module at a time.
class SymFileTest : public FreshDirTest {
 protected:
  SymFileTest() : FreshDirTest("sym") {}
  void SetUp() override {
    FreshDirTest::SetUp();
    unsetenv("OBERON");
    unsetenv("MODULES");
    OPM::ByteSize = OPM::CharSize = OPM::BoolSize = OPM::SIntSize = 1;
    OPM::IntSize = OPM::RealSize = 4;
    OPM::LIntSize = OPM::SetSize = OPM::LRealSize = OPM::PointerSize = OPM::ProcSize = 8;
    OPM::MaxIndex = INT64_MAX;
    OPT::InitUniverse();
    OPT::SetTargetSizes();
  }
  void TearDown() override {
    if (open_) OPT::Close();
    FreshDirTest::TearDown();
  }

  void Begin(const char* mod, uint64_t opts = 0) {
    if (open_) OPT::Close();
    OPM::StartPositions(0);
    OPM::noerr = true;
    OPM::opt = opts;
    OPT::Init(mod, opts);
    open_ = true;
  }

  // Export as the driver does: register the new file only when the interface
  // is new or extended. Returns the log.
  std::string Export() {
    testing::internal::CaptureStdout();
    OPT::Export(ext_, new_);
    if (OPM::noerr && (ext_ || new_)) OPM::RegisterNewSym();
    else OPM::DeleteNewSym();
    OPM::CloseFiles();
    OPM::LogFlush();
    OPT::Close();
    open_ = false;
    std::string log = testing::internal::GetCapturedStdout();
    // CloseFiles ends a good module with its body size; no body is written here.
    const std::string size = "    0";
    if (log.size() >= size.size() && log.compare(log.size() - size.size(), size.size(), size) == 0)
      log.erase(log.size() - size.size());
    return log;
  }

  // Import under the module's own name; returns the log, done in done_.
  std::string Import(const char* mod) {
    testing::internal::CaptureStdout();
    OPT::Import(mod, mod, done_);
    OPM::LogFlush();
    return testing::internal::GetCapturedStdout();
  }

  bool open_ = false, ext_ = false, new_ = false, done_ = false;
};

// Declarations in the current scope.
inline OPT::Object Decl(const char* name, int mode, OPT::Struct typ, int vis = OPT::visExported) {
  OPT::Object obj;
  OPT::Insert(name, obj);
  obj->mode = mode;
  obj->typ = typ;
  obj->vis = vis;
  return obj;
}

inline OPT::Object IntConst(const char* name, OPT::Struct typ, int64_t v) {
  OPT::Object obj = Decl(name, OPT::omConst, typ);
  obj->conval = OPT::NewConst();
  obj->conval->intval = v;
  return obj;
}

// A named type: its structure's name object is the declaration.
inline OPT::Object TypeDecl(const char* name, OPT::Struct typ, int vis = OPT::visExported) {
  OPT::Object obj = Decl(name, OPT::omType, typ, vis);
  typ->strobj = obj;
  return obj;
}

inline OPT::Struct Record(OPT::Struct base, int64_t size, int64_t align = 8, int64_t n = 0) {
  OPT::Struct r = OPT::NewStr(OPT::formComp, OPT::compRecord);
  r->BaseTyp = base;
  r->size = size;
  r->align = align;
  r->n = n;
  r->extlev = base != nullptr ? base->extlev + 1 : 0;
  return r;
}

inline OPT::Struct Pointer(OPT::Struct base) {
  OPT::Struct p = OPT::NewStr(OPT::formPointer, OPT::compBasic);
  p->BaseTyp = base;
  p->size = OPM::PointerSize;
  return p;
}

inline OPT::Struct Array(OPT::Struct elem, int64_t n) {
  OPT::Struct a = OPT::NewStr(OPT::formComp, OPT::compArray);
  a->BaseTyp = elem;
  a->n = n;
  a->size = n * elem->size;
  return a;
}

inline OPT::Struct OpenArray(OPT::Struct elem) {
  OPT::Struct a = OPT::NewStr(OPT::formComp, OPT::compOpenArray);
  a->BaseTyp = elem;
  a->size = 16;
  return a;
}

// Objects hung into a record's field tree and list, in declaration order.
inline OPT::Object AddMember(OPT::Struct rec, OPT::Object obj) {
  OPT::Object old;
  OPT::InsertImport(obj, rec->link, old);
  if (obj->mode == OPT::omField && rec->link != obj) {
    OPT::Object f = rec->link;
    while (f->link != nullptr) f = f->link;
    f->link = obj;
  }
  return obj;
}

inline OPT::Object Field(OPT::Struct rec, const char* name, OPT::Struct typ, int64_t adr,
                         int vis = OPT::visExported) {
  OPT::Object f = OPT::NewObj();
  std::strcpy(f->name, name);
  f->mode = OPT::omField;
  f->typ = typ;
  f->adr = adr;
  f->vis = vis;
  return AddMember(rec, f);
}

inline OPT::Object Param(const char* name, int mode, OPT::Struct typ, int64_t adr) {
  OPT::Object p = OPT::NewObj();
  std::strcpy(p->name, name);
  p->mode = mode;
  p->typ = typ;
  p->adr = adr;
  return p;
}

inline OPT::Object Chain(std::initializer_list<OPT::Object> pars) {
  OPT::Object first = nullptr, last = nullptr;
  for (OPT::Object p : pars) {
    if (last == nullptr) first = p; else last->link = p;
    last = p;
  }
  return first;
}

inline OPT::Object Proc(const char* name, OPT::Struct result, OPT::Object pars, int mode = OPT::omGlobalProc) {
  OPT::Object p = Decl(name, mode, result);
  p->link = pars;
  p->conval = OPT::NewConst();
  return p;
}

inline OPT::Object Method(OPT::Struct rec, const char* name, int64_t mthno, OPT::Object pars,
                          int vis = OPT::visExported) {
  OPT::Object m = OPT::NewObj();
  std::strcpy(m->name, name);
  m->mode = OPT::omTypeBoundProc;
  m->typ = OPT::notyp;
  m->link = pars;
  m->adr = mthno * 65536;
  m->vis = vis;
  m->conval = OPT::NewConst();
  return AddMember(rec, m);
}

inline OPT::Object Find(OPT::Object root, const char* name) {
  while (root != nullptr) {
    int c = std::strcmp(name, root->name);
    if (c == 0) return root;
    root = c < 0 ? root->left : root->right;
  }
  return nullptr;
}

}  // namespace symtest
