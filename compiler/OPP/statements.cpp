// Statement sequences and the structured statements; FOR is lowered to
// assignments and a WHILE loop here.
#include <cstring>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPP/parser.h"

namespace OPP {

namespace {

struct CaseRange {
  int64_t low, high;
};

// One activation of StatSeq: its list and the position recorded for the
// statement being built.
struct Seq {
  Node stat = nullptr, last = nullptr;
  int64_t pos = 0;
};

bool IsTypeOrProc(Node x) { return x->class_ == OPT::ncType || x->class_ == OPT::ncProc; }

bool StartsStatement(int s) { return s >= symIf && s <= symReturn; }

// A condition must be a BOOLEAN expression; anything else becomes FALSE.
void CheckBool(Node& x, Seq& s) {
  if (IsTypeOrProc(x)) {
    err(126);
    x = OPB::NewBoolConst(false);
  } else if (x->typ->form != OPT::formBool) {
    err(120);
    x = OPB::NewBoolConst(false);
  }
  s.pos = OPM::errpos;
}

Node Condition(Seq& s) {
  Node x;
  Expression(x);
  CheckBool(x, s);
  return x;
}

// Assignment = designator ":=" Expression .
// ProcedureCall = designator [ActualParameters] .
Node DesignatorStatement(Seq& s) {
  Object id;
  qualident(id);
  Node x = OPB::NewLeaf(id);
  selector(x);
  if (sym == symBecomes || sym == symEql) {
    if (sym == symEql) err(34);
    Get();
    Node y;
    Expression(y);
    OPB::Assign(x, y);
  } else if (x->class_ == OPT::ncProc && x->obj != nullptr && x->obj->mode == OPT::omStdProc) {
    StandProcCall(x);
    if (x != nullptr && x->typ != OPT::notyp) err(55);
  } else {
    Object fpar;
    OPB::PrepCall(x, fpar);
    Node apar = nullptr;
    if (sym == symLParen) {
      Get();
      ActualParameters(apar, fpar);
      CheckSym(symRParen);
    } else if (fpar != nullptr) {
      err(65);
    }
    OPB::Call(x, apar, fpar);
    if (x->typ != OPT::notyp) err(55);
    ClearLeafOfCaller();
  }
  s.pos = OPM::errpos;
  return x;
}

// [ELSE StatementSequence]: true when present; els is nullptr when not.
bool ElsePart(Node& els) {
  els = nullptr;
  if (sym != symElse) return false;
  Get();
  StatSeq(els);
  return true;
}

// IfStatement = IF Expression THEN StatementSequence
//               {ELSIF Expression THEN StatementSequence}
//               [ELSE StatementSequence] END .
Node IfStatement(Seq& s) {
  Node arms = nullptr, last = nullptr;
  do {
    Get();  // IF or ELSIF
    Node arm = Condition(s);
    CheckSym(symThen);
    Node stats;
    StatSeq(stats);
    OPB::Construct(OPT::ncIfArm, arm, stats);
    SetPos(arm, s.pos);
    OPB::Link(arms, last, arm);
  } while (sym == symElsif);
  Node els;
  ElsePart(els);
  Node x = arms;
  OPB::Construct(OPT::ncIfElse, x, els);
  CheckSym(symEnd);
  OPB::OptIf(x);
  s.pos = OPM::errpos;
  return x;
}

// Enters [low, high] into the CASE statement's table, kept sorted by low.
void EnterLabelRange(int64_t low, int64_t high, int& n, CaseRange* tab) {
  if (n >= MaxCases) {
    err(213);
    return;
  }
  int i = n;
  while (i > 0 && tab[i - 1].low > high) {
    tab[i] = tab[i - 1];
    --i;
  }
  if (i > 0 && tab[i - 1].high >= low) err(62);
  tab[i] = {low, high};
  ++n;
}

// CaseLabelList = CaseLabels {"," CaseLabels} .
// CaseLabels = ConstExpression [".." ConstExpression] .
void CaseLabelList(Node& lab, int labelForm, int& n, CaseRange* tab) {
  lab = nullptr;
  Node last = nullptr;
  do {
    Node x;
    ConstExpression(x);
    int f = x->typ->form;
    int64_t xval = 1;
    if (f == OPT::formChar || IsIntForm(f)) xval = x->conval->intval;
    else err(61);
    if (IsIntForm(f) ? f > labelForm : f != labelForm) err(60);
    int64_t yval = xval;
    if (sym == symUpto) {
      Get();
      Node y;
      ConstExpression(y);
      yval = y->conval->intval;
      int g = y->typ->form;
      if (g != f && !(IsIntForm(g) && IsIntForm(f))) err(60);
      if (yval < xval) {
        err(63);
        yval = xval;
      }
    }
    x->conval->intval2 = yval;
    EnterLabelRange(xval, yval, n, tab);
    OPB::Link(lab, last, x);
  } while (MoreInList(sym == symNumber || sym == symIdent));
}

// CaseStatement = CASE Expression OF Case {"|" Case} [ELSE StatementSequence] END .
// Case = [CaseLabelList ":" StatementSequence] .
Node CaseStatement(Seq& s) {
  Get();
  Node x;
  Expression(x);
  s.pos = OPM::errpos;
  if (IsTypeOrProc(x)) err(126);
  else if (x->typ->form != OPT::formChar && !IsIntForm(x->typ->form)) err(125);
  CheckSym(symOf);
  CaseRange tab[MaxCases];
  int n = 0;
  Node arms = nullptr, last = nullptr;
  for (;;) {
    if (sym < symBar) {
      Node lab;
      CaseLabelList(lab, x->typ->form, n, tab);
      CheckSym(symColon);
      Node stats;
      StatSeq(stats);
      OPB::Construct(OPT::ncCaseArm, lab, stats);
      OPB::Link(arms, last, lab);
    }
    if (sym != symBar) break;
    Get();
  }
  int64_t low = 1, high = 0;
  if (n > 0) {
    low = tab[0].low;
    high = tab[n - 1].high;
    // high >= low here, so the unsigned difference is exact.
    if (static_cast<uint64_t>(high) - static_cast<uint64_t>(low) > MaxCaseSpan) err(209);
  }
  Node els;
  bool hasElse = ElsePart(els);
  Node caseElse = arms;
  OPB::Construct(OPT::ncCaseElse, caseElse, els);
  caseElse->conval = OPT::NewConst();
  caseElse->conval->intval = low;
  caseElse->conval->intval2 = high;
  caseElse->conval->setval = hasElse ? uint64_t{1} << 1 : 0;
  OPB::Construct(OPT::ncCase, x, caseElse);
  CheckSym(symEnd);
  return x;
}

// WhileStatement = WHILE Expression DO StatementSequence END .
Node WhileStatement(Seq& s) {
  Get();
  Node x = Condition(s);
  CheckSym(symDo);
  Node body;
  StatSeq(body);
  OPB::Construct(OPT::ncWhile, x, body);
  CheckSym(symEnd);
  return x;
}

// RepeatStatement = REPEAT StatementSequence UNTIL Expression .
Node RepeatStatement(Seq& s) {
  Get();
  Node x;
  StatSeq(x);
  Node cond = nullptr;
  if (sym == symUntil) {
    Get();
    cond = Condition(s);
  } else {
    err(44);
  }
  OPB::Construct(OPT::ncRepeat, x, cond);
  return x;
}

// The hidden variable that holds a FOR statement's limit, appended to the
// variables of the current scope. "@" keeps it apart from every source name.
Object HiddenForVariable(Struct typ) {
  Object h;
  OPT::Insert("@@", h);
  CopyName(h->name, "@for");
  h->mode = OPT::omVar;
  h->typ = typ;
  h->link = nullptr;
  Object v = OPT::topScope->scope;
  if (v == nullptr) {
    OPT::topScope->scope = h;
  } else {
    while (v->link != nullptr) v = v->link;
    v->link = h;
  }
  return h;
}

void Append(Node& list, Node y) {
  if (list == nullptr) {
    list = y;
    return;
  }
  Node p = list;
  while (p->link != nullptr) p = p->link;
  p->link = y;
}

// The limit of a FOR statement over v. A variable limit is copied to a hidden
// variable first (that assignment goes into s), so it is evaluated once, before v
// is assigned; the result is what v is compared with.
Node ForLimit(Object v, Seq& s) {
  Node limit;
  Expression(limit);
  s.pos = OPM::errpos;
  if (limit->class_ == OPT::ncConst) {
    if (limit->typ->form < OPT::formShortInt || limit->typ->form > v->typ->form) err(113);
    return limit;
  }
  Object h = HiddenForVariable(v->typ);
  Node copy = OPB::NewLeaf(h);
  OPB::Assign(copy, limit);
  SetPos(copy, s.pos);
  OPB::Link(s.stat, s.last, copy);
  return OPB::NewLeaf(h);
}

// ForStatement = FOR ident ":=" Expression TO Expression [BY ConstExpression]
//                DO StatementSequence END .
// Lowered to [h := limit;] v := start; WHILE v <= h DO body; INC(v, step) END
// (>= for a negative step); the limit is evaluated before v is assigned.
Node ForStatement(Seq& s) {
  Get();
  if (sym != symIdent) {
    err(38);
    return nullptr;
  }
  Object id;
  qualident(id);
  if (!IsIntForm(id->typ->form)) err(68);
  CheckSym(symBecomes);
  Node start;
  Expression(start);
  s.pos = OPM::errpos;
  Node init = OPB::NewLeaf(id);
  OPB::Assign(init, start);
  SetPos(init, s.pos);
  CheckSym(symTo);
  Node limit = ForLimit(id, s);
  OPB::Link(s.stat, s.last, init);
  Node step;
  if (sym == symBy) {
    Get();
    ConstExpression(step);
  } else {
    step = OPB::NewIntConst(1);
  }
  s.pos = OPM::errpos;
  Node cond = OPB::NewLeaf(id);
  if (step->conval->intval > 0) {
    OPB::Op(symLeq, cond, limit);
  } else {
    if (step->conval->intval == 0) err(63);
    OPB::Op(symGeq, cond, limit);
  }
  CheckSym(symDo);
  Node body;
  StatSeq(body);
  Node inc = OPB::NewLeaf(id);
  OPB::StPar1(inc, step, OPT::spInc);
  SetPos(inc, s.pos);
  Append(body, inc);
  CheckSym(symEnd);
  OPB::Construct(OPT::ncWhile, cond, body);
  return cond;
}

// LoopStatement = LOOP StatementSequence END .
Node LoopStatement(Seq& s) {
  Get();
  ++LoopLevel;
  Node x;
  StatSeq(x);
  --LoopLevel;
  OPB::Construct(OPT::ncLoop, x, nullptr);
  CheckSym(symEnd);
  s.pos = OPM::errpos;
  return x;
}

// Guard = qualident ":" qualident .   Returns the type test, or nullptr.
// While the arm is parsed, the variable has the guarded type; oldTyp keeps its own.
Node Guard(Object& var, Struct& oldTyp) {
  var = nullptr;
  if (sym != symIdent) {
    err(38);
    return nullptr;
  }
  Object id;
  qualident(id);
  Node y = OPB::NewLeaf(id);
  if (id->typ->form == OPT::formPointer && (id->mode == OPT::omVarPar || !id->leaf)) err(245);
  CheckSym(symColon);
  Object t = TypeName();
  if (t == nullptr) return y;
  OPB::TypTest(y, t, false);
  var = id;
  oldTyp = id->typ;
  id->typ = t->typ;
  return y;
}

// WithStatement = WITH Guard DO StatementSequence {"|" Guard DO StatementSequence}
//                 [ELSE StatementSequence] END .
Node WithStatement(Seq& s) {
  Get();
  Node arms = nullptr, last = nullptr;
  for (;;) {
    Object var;
    Struct oldTyp = nullptr;
    Node arm = Guard(var, oldTyp);
    s.pos = OPM::errpos;
    CheckSym(symDo);
    Node stats;
    StatSeq(stats);
    if (var != nullptr) var->typ = oldTyp;
    OPB::Construct(OPT::ncIfArm, arm, stats);
    SetPos(arm, s.pos);
    OPB::Link(arms, last, arm);
    if (sym != symBar) break;
    Get();
  }
  Node els;
  bool hasElse = ElsePart(els);
  Node x = arms;
  OPB::Construct(OPT::ncWith, x, els);
  CheckSym(symEnd);
  if (hasElse) x->subcl = 1;
  return x;
}

// ExitStatement = EXIT .
Node ExitStatement(Seq& s) {
  Get();
  if (LoopLevel == 0) err(46);
  Node x = nullptr;
  OPB::Construct(OPT::ncExit, x, nullptr);
  s.pos = OPM::errpos;
  return x;
}

// ReturnStatement = RETURN [Expression] .
Node ReturnStatement(Seq& s) {
  Get();
  Node x = nullptr;
  if (sym <= symIdent) Expression(x);
  OPB::Return(x, level > 0 ? OPT::topScope->link : nullptr);
  s.pos = OPM::errpos;
  return x;
}

// Statement = [Assignment | ProcedureCall | IfStatement | CaseStatement
//             | WhileStatement | RepeatStatement | ForStatement | LoopStatement
//             | WithStatement | EXIT | RETURN [Expression]] .
Node Statement(Seq& s) {
  switch (sym) {
    case symIdent: return DesignatorStatement(s);
    case symIf: return IfStatement(s);
    case symCase: return CaseStatement(s);
    case symWhile: return WhileStatement(s);
    case symRepeat: return RepeatStatement(s);
    case symFor: return ForStatement(s);
    case symLoop: return LoopStatement(s);
    case symWith: return WithStatement(s);
    case symExit: return ExitStatement(s);
    case symReturn: return ReturnStatement(s);
    default: return nullptr;  // the empty statement
  }
}

}  // namespace

// StatementSequence = Statement {";" Statement} .
void StatSeq(Node& stat) {
  stat = nullptr;
  if (!EnterNesting()) return;
  Seq s;
  for (;;) {
    if (sym < symIdent) {
      err(14);
      do Get(); while (sym < symIdent);
    }
    Node x = Statement(s);
    if (x != nullptr) {
      SetPos(x, s.pos);
      OPB::Link(s.stat, s.last, x);
    }
    if (sym == symSemicolon) Get();
    else if (sym <= symIdent || StartsStatement(sym)) err(39);
    else break;
  }
  stat = s.stat;
  LeaveNesting();
}

}  // namespace OPP
