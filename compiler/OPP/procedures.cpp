// Procedure declarations: ordinary, forward, code, interrupt and type-bound.
#include <cstring>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPP/parser.h"

namespace OPP {

namespace {

constexpr uint64_t HasBody = uint64_t{1} << OPT::procHasBody;
constexpr uint64_t Redefines = uint64_t{1} << OPT::procRedefines;

// What the part of a declaration before its parameters said.
struct Heading {
  int mode = OPT::omLocalProc;
  int vis = OPT::visInternal;
  bool forward = false;
};

bool HasNoBody(Object p) {
  return p->conval == nullptr || (p->conval->setval & HasBody) == 0;
}

// True when obj hangs in the innermost scope itself. Find also reaches the
// universe, whose level 0 equals the module's, and a predeclared name redeclared
// as a procedure is a new declaration, not a clash.
bool DeclaredHere(Object obj) {
  Object p = OPT::topScope->right;
  while (p != nullptr && p != obj) {
    int c = std::strcmp(obj->name, p->name);
    p = c < 0 ? p->left : p->right;
  }
  return p == obj;
}

// Takes a new object for a procedure heading. A matching forward declaration fwd
// is completed through a temporary object that GetParams later trades for fwd.
Object NewProcObject(const char* name, Object fwd, const Heading& h) {
  if (fwd != nullptr) {
    Object proc = OPT::NewObj();
    proc->leaf = true;
    CopyName(proc->name, name);
    proc->mnolev = level;
    if (h.vis != fwd->vis) err(118);
    return proc;
  }
  Object proc;
  OPT::Insert(name, proc);
  return proc;
}

// Sets the heading's mode and visibility and parses the formal parameters; when
// completing fwd, checks them against it and continues in fwd's own scope.
void GetParams(Object& proc, Object fwd, const Heading& h) {
  proc->vis = h.vis;
  proc->mode = h.mode;
  proc->typ = OPT::notyp;
  proc->conval = OPT::NewConst();
  proc->conval->setval = 0;
  if (sym == symLParen) {
    Get();
    FormalParameters(proc->link, proc->typ);
  }
  if (fwd == nullptr) return;
  OPB::CheckParameters(proc->link, fwd->link, true);
  if (proc->typ != fwd->typ) err(117);
  proc = fwd;
  OPT::topScope = fwd->scope;  // the body sees the forward declaration's parameters
  if (h.mode == OPT::omInterruptProc) proc->mode = OPT::omInterruptProc;
}

// CodeText = string | number {"," number} .
// Stored counted: byte 0 holds the number n of bytes, bytes 1..n the text.
void GetCode(Object proc) {
  char* ext = OPT::NewExt();
  proc->conval->ext = ext;
  int n = 0;
  if (sym == symString) {
    int64_t len = OPS::intval - 1;  // intval counts the closing 0X
    n = len < 0 ? 0 : len > OPT::ExtLen - 1 ? OPT::ExtLen - 1 : static_cast<int>(len);
    std::memcpy(ext + 1, OPS::str, static_cast<size_t>(n));
    Get();
  } else {
    do {
      if (sym == symNumber) {
        bool integral = OPS::numtyp == numChar || OPS::numtyp == numInteger;
        int64_t c = OPS::intval;
        ++n;
        if (!integral || c < 0 || c > 255 || n == OPT::ExtLen) {
          err(64);
          c = 1;
          n = 1;
        }
        ext[n] = static_cast<char>(c);
        Get();
      }
    } while (MoreInList(sym == symNumber));
  }
  ext[0] = static_cast<char>(n);
  proc->conval->setval |= HasBody;
}

// ProcedureBody = ";" Block ident .
void Body(Object proc, Node& x) {
  int64_t c = OPM::errpos;
  proc->conval->setval |= HasBody;
  CheckSym(symSemicolon);
  Node procdec = nullptr, statseq = nullptr;
  Block(procdec, statseq);
  OPB::Enter(procdec, statseq, proc);
  x = procdec;
  SetPos(x, c);
  CheckEndName(proc->name);
}

// Receiver = [VAR] ident ":" ident ")" .   (called after "(")
// rec receives the bound record, or a new empty record after an error.
void Receiver(int& mode, OPS::Name& name, Struct& typ, Struct& rec) {
  typ = OPT::undftyp;
  rec = nullptr;
  mode = OPT::omVar;
  if (sym == symVar) {
    Get();
    mode = OPT::omVarPar;
  }
  CopyName(name, OPS::name);
  CheckSym(symIdent);
  CheckSym(symColon);
  if (sym == symIdent) {
    Object obj;
    OPT::Find(obj);
    Get();
    if (obj == nullptr) {
      err(0);
    } else if (obj->mode != OPT::omType) {
      err(72);
    } else {
      typ = obj->typ;
      Struct r = typ->form == OPT::formPointer ? typ->BaseTyp : typ;
      bool byPointer = mode == OPT::omVar && typ->form == OPT::formPointer &&
                       r->comp == OPT::compRecord;
      bool byRecord = mode == OPT::omVarPar && typ->comp == OPT::compRecord;
      if (!byPointer && !byRecord) err(70);
      else if (r->mno != level) err(72);
      else rec = r;
    }
  } else {
    err(38);
  }
  CheckSym(symRParen);
  if (rec == nullptr) {
    rec = OPT::NewStr(OPT::formComp, OPT::compRecord);
    rec->BaseTyp = nullptr;
  }
}

// Hangs a new type-bound procedure into the field tree of rec.
Object InsertMethod(const char* name, Struct rec) {
  OPT::OpenScope(0, nullptr);
  OPT::topScope->right = rec->link;
  Object proc;
  OPT::Insert(name, proc);
  rec->link = OPT::topScope->right;
  OPT::CloseScope();
  return proc;
}

// A redefinition must keep the receiver mode, extend the receiver type and keep
// the other parameters and the result type of the procedure it redefines.
void CheckRedefinition(Object proc, Object baseProc, Struct rec) {
  Object recv = proc->link, baseRecv = baseProc->link;
  if (recv != nullptr && baseRecv != nullptr) {
    if (recv->mode != baseRecv->mode || !Extends(recv->typ, baseRecv->typ)) err(115);
    OPB::CheckParameters(recv->link, baseRecv->link, false);
  }
  if (proc->typ != baseProc->typ) err(117);
  if (baseProc->vis == OPT::visExported && proc->vis == OPT::visInternal &&
      rec->strobj != nullptr && rec->strobj->vis == OPT::visExported)
    err(109);
  proc->conval->setval |= Redefines;
}

// TProcDecl = "(" Receiver IdentDef [FormalParameters] [ProcedureBody] .
//   (called at "("; the body is absent for a forward declaration)
void TProcDecl(Node& x, Heading h) {
  Get();
  h.mode = OPT::omTypeBoundProc;
  if (level > 0) err(73);
  int recMode;
  OPS::Name recName;
  Struct recTyp, rec;
  Receiver(recMode, recName, recTyp, rec);
  if (sym != symIdent) {
    err(38);
    return;
  }
  OPS::Name name;
  CopyName(name, OPS::name);
  CheckMark(h.vis);
  Object fwd = nullptr, baseProc = nullptr;
  OPT::FindField(name, rec, fwd);
  if (rec->BaseTyp != nullptr) OPT::FindField(name, rec->BaseTyp, baseProc);
  if (baseProc != nullptr && baseProc->mode != OPT::omTypeBoundProc) baseProc = nullptr;
  if (fwd == baseProc || (fwd != nullptr && fwd->mnolev != level)) fwd = nullptr;
  Object proc;
  if (fwd != nullptr && fwd->mode == OPT::omTypeBoundProc && HasNoBody(fwd)) {
    proc = NewProcObject(name, fwd, h);
  } else {
    if (fwd != nullptr) err(1);
    fwd = nullptr;
    proc = InsertMethod(name, rec);
  }
  ++level;
  OPT::OpenScope(level, proc);
  Object recv;
  OPT::Insert(recName, recv);
  recv->mode = recMode;
  recv->typ = recTyp;
  recv->link = nullptr;
  proc->link = recv;
  GetParams(proc, fwd, h);
  if (baseProc != nullptr) CheckRedefinition(proc, baseProc, rec);
  if (!h.forward) Body(proc, x);
  --level;
  OPT::CloseScope();
}

// Reads the mark between PROCEDURE and the name: "*" (ignored), "^" forward,
// "+" interrupt, "-" code.
void ProcedureMark(Heading& h) {
  if (sym == symIdent || sym == symLParen) return;
  switch (sym) {
    case symTimes: break;
    case symArrow: h.forward = true; break;
    case symPlus: h.mode = OPT::omInterruptProc; break;
    case symMinus: h.mode = OPT::omCodeProc; break;
    default: err(38); break;
  }
  if ((h.mode == OPT::omInterruptProc || h.mode == OPT::omCodeProc) && !OPT::SYSimported)
    err(135);
  Get();
}

}  // namespace

// ProcDecl = PROCEDURE ["*" | "^" | "+" | "-"] (TProcDecl | IdentDef [FormalParameters]
//            (ProcedureBody | CodeText | (* forward: nothing *))) .
//   (called after PROCEDURE)
void ProcedureDeclaration(Node& x) {
  x = nullptr;
  if (!EnterNesting()) return;
  Heading h;
  ProcedureMark(h);
  if (sym == symLParen) {
    TProcDecl(x, h);
    LeaveNesting();
    return;
  }
  if (sym != symIdent) {
    err(38);
    LeaveNesting();
    return;
  }
  Object fwd;
  OPT::Find(fwd);
  OPS::Name name;
  CopyName(name, OPS::name);
  CheckMark(h.vis);
  if (h.vis != OPT::visInternal && h.mode == OPT::omLocalProc) h.mode = OPT::omGlobalProc;
  if (fwd != nullptr && (fwd->mnolev != level || fwd->mode == OPT::omStdProc || !DeclaredHere(fwd)))
    fwd = nullptr;
  bool completes = fwd != nullptr &&
                   (fwd->mode == OPT::omLocalProc || fwd->mode == OPT::omGlobalProc) &&
                   HasNoBody(fwd);
  if (fwd != nullptr && !completes) {
    err(1);
    fwd = nullptr;
  }
  Object proc = NewProcObject(name, fwd, h);
  if (h.mode != OPT::omLocalProc && level > 0) err(73);
  ++level;
  OPT::OpenScope(level, proc);
  proc->link = nullptr;
  GetParams(proc, fwd, h);
  if (h.mode == OPT::omCodeProc) GetCode(proc);
  else if (!h.forward) Body(proc, x);
  --level;
  OPT::CloseScope();
  LeaveNesting();
}

}  // namespace OPP
