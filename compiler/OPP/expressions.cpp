// Names, designators, calls, set constructors and the expression levels.
#include <cstring>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPP/parser.h"

namespace OPP {

namespace {

bool StartsExpression(int s) { return s >= symLParen && s <= symIdent; }

// Super call d.P^ (called at "^"): binds the call of P statically to the base
// type's procedure. Only the receiver of the enclosing type-bound procedure may
// make it.
void SuperCall(Node x, const char* name) {
  Get();
  Node y = x->left;
  if (y != nullptr && y->class_ == OPT::ncDeref) y = y->left;
  if (y == nullptr || y->obj == nullptr) {
    err(75);
    return;
  }
  Object scope = OPT::topScope;
  while (scope->link != nullptr && scope->link->mode != OPT::omTypeBoundProc) scope = scope->left;
  Object owner = scope->link;
  if (owner == nullptr || owner->link != y->obj) {
    err(75);
    return;
  }
  Struct rec = owner->link->typ;
  if (rec->form == OPT::formPointer) rec = rec->BaseTyp;
  Object baseProc = nullptr;
  if (rec->BaseTyp != nullptr) OPT::FindField(name, rec->BaseTyp, baseProc);
  if (baseProc != nullptr) x->subcl = 1;
  else err(74);
}

// "." ident, after the period.
void FieldSelector(Node& x) {
  if (sym != symIdent) {
    err(38);
    return;
  }
  OPS::Name name;
  CopyName(name, OPS::name);
  Get();
  if (x->typ == nullptr) {
    err(52);
    return;
  }
  if (x->typ->form == OPT::formPointer) OPB::DeRef(x);
  if (x->typ->comp != OPT::compRecord) {
    err(53);
    return;
  }
  Object fld;
  OPT::FindField(name, x->typ, fld);
  OPB::Field(x, fld);
  if (fld == nullptr || fld->mode != OPT::omTypeBoundProc) return;
  if (sym == symArrow && x->class_ == OPT::ncField) SuperCall(x, name);
  if (fld->typ != OPT::notyp && sym != symLParen) err(30);  // a function method must be called
}

bool IsTypeGuard(Node x) {
  return x->class_ < OPT::ncConst && x->typ != nullptr && x->typ->form != OPT::formProcType &&
         (x->obj == nullptr || x->obj->mode != OPT::omTypeBoundProc);
}

// Call of a procedure value or name after "(": x becomes the call.
void FunctionCall(Node& x) {
  Get();
  Object fpar;
  OPB::PrepCall(x, fpar);
  Node apar;
  ActualParameters(apar, fpar);
  OPB::Call(x, apar, fpar);
  CheckSym(symRParen);
  ClearLeafOfCaller();
}

// The number just read, as a constant node.
Node NumberConstant() {
  switch (OPS::numtyp) {
    case numChar: {
      Node x = OPB::NewIntConst(OPS::intval);
      x->typ = OPT::chartyp;
      return x;
    }
    case numInteger: return OPB::NewIntConst(OPS::intval);
    case numReal: return OPB::NewRealConst(OPS::realval, OPT::realtyp);
    case numLongReal: return OPB::NewRealConst(OPS::lrlval, OPT::lrltyp);
    default: OPM::Halt(2);  // the scanner knows no other kind
  }
}

void Factor(Node& x);

// Element = Expression [".." Expression] .
void Element(Node& x) {
  Expression(x);
  if (sym == symUpto) {
    Get();
    Node y;
    Expression(y);
    OPB::SetRange(x, y);
  } else {
    OPB::SetElem(x);
  }
}

// Set = "{" [Element {"," Element}] "}" .   (called after "{")
void Sets(Node& x) {
  if (sym != symRBrace) {
    Element(x);
    while (MoreInList(StartsExpression(sym))) {
      Node y;
      Element(y);
      OPB::Op(symPlus, x, y);
    }
  } else {
    x = OPB::EmptySet();
  }
  CheckSym(symRBrace);
}

// Factor = number | string | NIL | Set | designator [ActualParameters]
//        | "(" Expression ")" | "~" Factor .
void Factor(Node& x) {
  x = nullptr;
  if (!EnterNesting()) {  // every cycle of the expression grammar passes here
    x = OPB::NewIntConst(1);
    x->typ = OPT::undftyp;
    Get();  // a list that goes on at an expression starter must still advance
    return;
  }
  if (sym < symLParen) {
    err(13);
    do Get(); while (sym < symLParen);
  }
  switch (sym) {
    case symIdent: {
      Object id;
      qualident(id);
      x = OPB::NewLeaf(id);
      selector(x);
      if (x->class_ == OPT::ncProc && x->obj != nullptr && x->obj->mode == OPT::omStdProc)
        StandProcCall(x);
      else if (sym == symLParen)
        FunctionCall(x);
      break;
    }
    case symNumber:
      x = NumberConstant();
      Get();
      break;
    case symString:
      x = OPB::NewString(OPS::str, OPS::intval);
      Get();
      break;
    case symNil:
      x = OPB::Nil();
      Get();
      break;
    case symLBrak:
      err(30);  // brackets used as parentheses
      [[fallthrough]];
    case symLParen:
      Get();
      Expression(x);
      CheckSym(symRParen);
      break;
    case symLBrace:
      Get();
      Sets(x);
      break;
    case symNot:
      Get();
      Factor(x);
      OPB::MOp(symNot, x);
      break;
    default:
      err(13);
      Get();
      break;
  }
  if (x == nullptr) {
    x = OPB::NewIntConst(1);
    x->typ = OPT::undftyp;
  }
  LeaveNesting();
}

// Term = Factor {MulOperator Factor} .
// MulOperator = "*" | "/" | DIV | MOD | "&" .
void Term(Node& x) {
  Factor(x);
  while (sym >= symTimes && sym <= symAnd) {
    int op = sym;
    Get();
    Node y;
    Factor(y);
    OPB::Op(op, x, y);
  }
}

// SimpleExpression = ["+" | "-"] Term {AddOperator Term} .
// AddOperator = "+" | "-" | OR .
void SimpleExpression(Node& x) {
  if (sym == symMinus || sym == symPlus) {
    int op = sym;
    Get();
    Term(x);
    OPB::MOp(op, x);  // the sign applies to the whole first term
  } else {
    Term(x);
  }
  while (sym >= symPlus && sym <= symOr) {
    int op = sym;
    Get();
    Node y;
    Term(y);
    OPB::Op(op, x, y);
  }
}

}  // namespace

// The type named at the current symbol; nullptr after an error.
Object TypeName() {
  if (sym != symIdent) {
    err(38);
    return nullptr;
  }
  Object t;
  qualident(t);
  if (t->mode != OPT::omType) {
    err(52);
    return nullptr;
  }
  return t;
}

void ClearLeafOfCaller() {
  if (level > 0 && OPT::topScope->link != nullptr) OPT::topScope->link->leaf = false;
}

// qualident = [ident "."] ident .
void qualident(Object& id) {
  Object obj;
  OPT::Find(obj);
  Get();
  if (sym == symPeriod && obj != nullptr && obj->mode == OPT::omModule) {
    Get();
    if (sym == symIdent) {
      Object mod = obj;
      OPT::FindImport(mod, obj);
      Get();
    } else {
      err(38);
      obj = nullptr;
    }
  }
  if (obj == nullptr) {
    err(0);
    obj = OPT::NewObj();
    obj->mode = OPT::omVar;
    obj->typ = OPT::undftyp;
    obj->adr = 0;
  } else if ((obj->mode == OPT::omVar || obj->mode == OPT::omVarPar) && obj->mnolev != level) {
    obj->leaf = false;
    if (obj->mnolev > 0) OPB::StaticLink(level - obj->mnolev);
  }
  id = obj;
}

// selector = {"." ident | "[" ExpressionList "]" | "^" | "(" qualident ")"} .
void selector(Node& x) {
  for (;;) {
    if (sym == symLBrak) {
      Get();
      for (;;) {
        if (x->typ != nullptr && x->typ->form == OPT::formPointer) OPB::DeRef(x);
        Node y;
        Expression(y);
        OPB::Index(x, y);
        if (sym != symComma) break;
        Get();
      }
      CheckSym(symRBrak);
    } else if (sym == symPeriod) {
      Get();
      FieldSelector(x);
    } else if (sym == symArrow) {
      Get();
      OPB::DeRef(x);
    } else if (sym == symLParen && IsTypeGuard(x)) {
      Get();
      if (Object t = TypeName()) OPB::TypTest(x, t, true);
      CheckSym(symRParen);
    } else {
      break;
    }
  }
}

// ActualParameters = "(" [Expression {"," Expression}] ")" .
//   (called after "("; the ")" is left to the caller)
void ActualParameters(Node& aparlist, Object fpar) {
  aparlist = nullptr;
  Node last = nullptr;
  if (sym != symRParen) {
    do {
      Node apar;
      Expression(apar);
      if (fpar != nullptr) {
        OPB::Param(apar, fpar);
        OPB::Link(aparlist, last, apar);
        fpar = fpar->link;
      } else {
        err(64);
      }
    } while (MoreInList(StartsExpression(sym)));
  }
  if (fpar != nullptr) err(65);
}

// StandProcCall = ident "(" [Expression {"," Expression}] ")" .
//   (x: the standard procedure's leaf; becomes the call)
void StandProcCall(Node& x) {
  int m = static_cast<int>(x->obj->adr);
  if (sym != symLParen) {
    err(30);
    return;
  }
  Get();
  int n = 0;
  if (sym == symRParen) {
    Get();
  } else {
    do {
      if (n == 0) {
        Expression(x);
        OPB::StPar0(x, m);
      } else {
        Node y;
        Expression(y);
        if (n == 1) OPB::StPar1(x, y, m); else OPB::StParN(x, y, m, n);
      }
      ++n;
    } while (MoreInList(StartsExpression(sym)));
    CheckSym(symRParen);
  }
  OPB::StFct(x, m, n);
  if (m == OPT::spNew || m == OPT::spSysNew) ClearLeafOfCaller();
}

// Expression = SimpleExpression [Relation SimpleExpression | IN SimpleExpression
//            | IS qualident] .
// Relation = "=" | "#" | "<" | "<=" | ">" | ">=" .
void Expression(Node& x) {
  SimpleExpression(x);
  if (sym >= symEql && sym <= symGeq) {
    int op = sym;
    Get();
    Node y;
    SimpleExpression(y);
    OPB::Op(op, x, y);
  } else if (sym == symIn) {
    Get();
    Node y;
    SimpleExpression(y);
    OPB::In(x, y);
  } else if (sym == symIs) {
    Get();
    if (Object t = TypeName()) OPB::TypTest(x, t, false);
  }
}

// ConstExpression = Expression .   (folded to a constant)
void ConstExpression(Node& x) {
  Expression(x);
  if (x->class_ != OPT::ncConst) {
    err(50);
    x = OPB::NewIntConst(1);
  }
}

}  // namespace OPP
