// The module, its import list and declaration sequences; export marks and system
// flags; the parser's shared helpers.
#include <cstring>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPP/OPP.h"
#include "OPP/parser.h"

namespace OPP {

// Parses a compilation unit from MODULE to the closing period and supplies the symbol, list, mark
// and nesting helpers the other parser files use. Module resets the shared state, reads the header
// and imports, then hands over to Block, which enters declarations in the current scope and
// returns a procedure tree and a statement tree. Block is re-entered for procedure bodies through
// ProcedureDeclaration, so it relies on the current scope and level being set by its caller.
// Errors are reported and parsing mostly continues with substitute values.
int sym;
int level;
int LoopLevel;
Struct FwdPtr[MaxFwdPtr];
int nofFwdPtr;
Node TDinit, lastTDinit;

namespace {
int depth;             // current nesting, against MaxDepth
bool depthReported;    // the refusal is reported once per module
}  // namespace

void err(int n) { OPM::err(n); }

void Get() { OPS::Get(sym); }

// Symbol numbers double as error numbers here. On a mismatch nothing is consumed, so the parser
// carries on as if s had been present.
void CheckSym(int s) {
  if (sym == s) Get(); else err(s);
}

void CopyName(OPS::Name& dst, const char* src) {
  size_t n = std::strlen(src);
  if (n > sizeof(OPS::Name) - 1) n = sizeof(OPS::Name) - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Relies on the integer forms being numbered consecutively from formShortInt to formLongInt.
bool IsIntForm(int form) { return form >= OPT::formShortInt && form <= OPT::formLongInt; }

bool IsArrayOrRecord(Struct t) {
  return t->comp == OPT::compRecord || t->comp == OPT::compArray ||
         t->comp == OPT::compOpenArray;
}

bool MoreInList(bool nextStarts) {
  if (sym == symComma) {
    Get();
    return true;
  }
  // The symbol is left unread: for "a b" error 19 is reported and the caller's next round consumes
  // b.
  if (nextStarts) {
    err(19);
    return true;
  }
  return false;
}

void CheckEndName(const char* name) {
  if (sym != symIdent) {
    err(38);
    return;
  }
  // Compare before Get, which may overwrite OPS::name. A wrong name is still consumed.
  if (std::strcmp(OPS::name, name) != 0) err(4);
  Get();
}

// Replaces any constant x already had, so use it only on nodes whose conval is not needed for
// something else.
void SetPos(Node x, int64_t pos) {
  x->conval = OPT::NewConst();
  x->conval->intval = pos;
}

// A refused entry leaves depth unchanged, so the caller must return without calling LeaveNesting.
bool EnterNesting() {
  if (depth >= MaxDepth) {
    if (!depthReported) err(errTooDeep);
    depthReported = true;
    OPM::noerr = false;  // also when the report fell into the suppression window
    return false;
  }
  ++depth;
  return true;
}

void LeaveNesting() { --depth; }

// IdentDef = ident ["*" | "-"] .   (called with the identifier current)
void CheckMark(int& vis) {
  // The caller must have inserted or copied OPS::name by now, since the next identifier replaces
  // it.
  Get();
  if (sym == symTimes || sym == symMinus) {
    if (level > 0) err(47);
    vis = sym == symTimes ? OPT::visExported : OPT::visReadOnly;
    Get();
  } else {
    vis = OPT::visInternal;
  }
}

// SysFlag = "[" ConstExpression "]" .
void CheckSysFlag(int& sysflag, int deflt) {
  // The default applies only when there is no bracket. "[1]" gives 1; "[2]" reports 220 and gives
  // 0, as does a constant that is not an integer.
  if (sym != symLBrak) {
    sysflag = deflt;
    return;
  }
  Get();
  Node x;
  ConstExpression(x);
  int64_t v = 0;
  if (IsIntForm(x->typ->form)) {
    v = x->conval->intval;
    if (v < 0 || v > 1) {
      err(220);
      v = 0;
    }
  } else {
    err(51);
  }
  sysflag = static_cast<int>(v);
  CheckSym(symRBrak);
}

namespace {

// ImportList = IMPORT Import {"," Import} ";" .
// Import = ident [":=" ident] .         (called after IMPORT)
void ImportList() {
  do {
    if (sym == symIdent) {
      OPS::Name alias, name;
      // "IMPORT A" passes A as both alias and name; "IMPORT A := B" keeps alias A and changes only
      // name to B.
      CopyName(alias, OPS::name);
      CopyName(name, OPS::name);
      Get();
      bool named = true;
      if (sym == symBecomes) {
        Get();
        if (sym == symIdent) {
          CopyName(name, OPS::name);
          Get();
        } else {
          err(38);
          named = false;
        }
      }
      if (named) {
        bool done = false;
        OPT::Import(alias, name, done);
      }
    } else {
      err(38);
    }
  } while (MoreInList(sym == symIdent));
  CheckSym(symSemicolon);
}

// ConstDecl = IdentDef "=" ConstExpression .
void ConstDecl() {
  Object id;
  OPT::Insert(OPS::name, id);
  // A variable while its own value is parsed, so it cannot define itself.
  id->mode = OPT::omVar;
  id->typ = OPT::sinttyp;
  CheckMark(id->vis);
  Node x;
  if (sym == symEql || sym == symBecomes) {
    if (sym == symBecomes) err(9);
    Get();
    ConstExpression(x);
  } else {
    err(9);
    // Stands in for the missing value so that the constant still gets a type and a conval.
    x = OPB::NewIntConst(1);
  }
  id->mode = OPT::omConst;
  id->typ = x->typ;
  id->conval = x->conval;
}

// TypeDecl = IdentDef "=" Type .
void TypeDeclaration() {
  Object id;
  OPT::Insert(OPS::name, id);
  id->mode = OPT::omType;
  id->typ = OPT::undftyp;
  CheckMark(id->vis);
  if (sym == symEql || sym == symBecomes || sym == symColon) {
    if (sym != symEql) err(9);
    Get();
    TypeDecl(id->typ, id->typ);
  } else {
    err(9);
  }
  // The first name given to a type stays its strobj; a later declaration yielding the same
  // structure does not replace it.
  if (id->typ->strobj == nullptr) id->typ->strobj = id;
  if (IsArrayOrRecord(id->typ)) ResolveForwardPointers(id->name, id->typ);
}

// VarDecl = IdentList ":" Type .
// IdentList = IdentDef {"," IdentDef} .
void VarDecl(Object& lastVar) {
  Object first = nullptr;
  do {
    if (sym == symIdent) {
      Object id;
      OPT::Insert(OPS::name, id);
      CheckMark(id->vis);
      id->mode = OPT::omVar;
      id->leaf = id->vis == OPT::visInternal;
      id->typ = OPT::undftyp;
      id->link = nullptr;
      // New variables must go at the tail, because IdentListType assigns the type from first to
      // the end of the chain.
      if (lastVar == nullptr) OPT::topScope->scope = id; else lastVar->link = id;
      lastVar = id;
      if (first == nullptr) first = id;
    } else {
      err(38);
    }
  } while (MoreInList(sym == symIdent));
  IdentListType(first, OPT::notyp);
}

Object LastVariable() {
  Object v = OPT::topScope->scope;
  while (v != nullptr && v->link != nullptr) v = v->link;
  return v;
}

}  // namespace

// DeclSeq = {CONST {ConstDecl ";"} | TYPE {TypeDecl ";"} | VAR {VarDecl ";"}}
//           {ProcDecl ";" | ForwardDecl ";"} .
// Block = DeclSeq [BEGIN StatementSequence] END .   (the name after END: caller)
void Block(Node& procdec, Node& statseq) {
  // Nested blocks may reset this shared count because the enclosing block has finished
  // CheckForwardPointers before it parses any procedure.
  nofFwdPtr = 0;
  Object lastVar = LastVariable();
  for (;;) {
    if (sym == symConst) {
      Get();
      while (sym == symIdent) {
        ConstDecl();
        CheckSym(symSemicolon);
      }
    }
    if (sym == symType) {
      Get();
      while (sym == symIdent) {
        TypeDeclaration();
        CheckSym(symSemicolon);
      }
    }
    if (sym == symVar) {
      Get();
      while (sym == symIdent) {
        VarDecl(lastVar);
        CheckSym(symSemicolon);
      }
    }
    // Depends on symConst, symType and symVar being consecutive; it lets the sections repeat in
    // any order.
    if (sym < symConst || sym > symVar) break;
  }
  CheckForwardPointers();
  OPT::topScope->adr = OPM::errpos;
  Node last = nullptr;
  while (sym == symProcedure) {
    Get();
    Node x = nullptr;
    ProcedureDeclaration(x);
    // Forward and code procedures leave x null and add no node.
    if (x != nullptr) OPB::Link(procdec, last, x);
    CheckSym(symSemicolon);
  }
  statseq = nullptr;
  if (sym == symBegin) {
    Get();
    StatSeq(statseq);
  }
  // Only the module's own block does this, after all procedures are parsed, so descriptors added
  // meanwhile are included. They precede the module body, even an absent one.
  if (level == 0 && TDinit != nullptr) {
    lastTDinit->link = statseq;
    statseq = TDinit;
  }
  CheckSym(symEnd);
}

// Module = MODULE ident ";" [ImportList] Block ident "." .
void Module(Node& prog, uint64_t opt) {
  OPS::Init();
  LoopLevel = 0;
  level = 0;
  depth = 0;
  depthReported = false;
  nofFwdPtr = 0;
  TDinit = lastTDinit = nullptr;
  Get();
  if (sym == symModule) Get(); else err(16);
  if (sym != symIdent) {
    err(38);
    return;
  }
  OPM::LogW(' ');
  OPM::LogWStr(OPS::name);
  OPT::Init(OPS::name, opt);
  Get();
  CheckSym(symSemicolon);
  if (sym == symImport) {
    Get();
    ImportList();
  }
  // After an error in the header or imports the block is not parsed and prog is left as the caller
  // set it.
  if (OPM::noerr) {
    int64_t c = OPM::errpos;
    Node procdec = nullptr, statseq = nullptr;
    Block(procdec, statseq);
    OPB::Enter(procdec, statseq, nullptr);
    prog = procdec;
    SetPos(prog, c);
    CheckEndName(OPT::SelfName);
    if (sym != symPeriod) err(18);
  }
  TDinit = lastTDinit = nullptr;
}

}  // namespace OPP
