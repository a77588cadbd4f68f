#pragma once
// OPB: the tree builder. The parser hands it every designator step, operator,
// constant, standard procedure parameter, call, assignment and statement node;
// OPB checks the operands, reports numbered errors, folds constants and inserts
// implicit conversions.
//
// Invariants:
//  - every operation leaves a usable tree, also after an error: a failed operand
//    gets OPT::undftyp (accepted silently by every later check, so one mistake
//    gives one message) or a harmless substitute value;
//  - an operation taking a node by reference (Node&) may replace it: on return it
//    holds the resulting tree;
//  - a folded constant is an ncConst node whose obj is nullptr; integer constants
//    carry the smallest integer type of the target that holds their value
//    (SetIntType), unless a conversion widened them;
//  - integer folding is exact in the target's LONGINT range (OPM::MinLInt ..
//    OPM::MaxLInt); sets hold the elements 0 .. OPM::MaxSet;
//  - every node, constant and text comes from OPT's module arena (OPT::NewNode,
//    OPT::NewConst, OPT::NewExt); nothing here is freed.
#include <cstdint>

#include "OPT/OPT.h"

namespace OPB {

// State: the exponent found by the last call of log, and the size hook the driver
// points at the generator's size computation (SIZE calls it).
extern int exp;
extern OPT::TypSizeProc typSize;   // initially forwards to OPT::typSize

// ---- node construction -------------------------------------------------------
OPT::Node NewLeaf(OPT::Object obj);
void Construct(int class_, OPT::Node& x, OPT::Node y);           // statement nodes
void Link(OPT::Node& x, OPT::Node& last, OPT::Node y);           // append to a list
void BindNodes(int class_, OPT::Struct typ, OPT::Node& x, OPT::Node y);
OPT::Node NewIntConst(int64_t v);
OPT::Node NewRealConst(double r, OPT::Struct typ);
OPT::Node NewString(const char* str, int64_t len);               // len includes 0X
OPT::Node NewBoolConst(bool b);
OPT::Node Nil();
OPT::Node EmptySet();
void OptIf(OPT::Node& x);                                        // x: ncIfElse
void Enter(OPT::Node& procdec, OPT::Node stat, OPT::Object proc);
void Inittd(OPT::Node& inittd, OPT::Node& last, OPT::Struct typ);

// ---- helpers shared by operators, standard procedures and calls ---------------
void SetIntType(OPT::Node node);
void CharToString(OPT::Node n);
bool NotVar(OPT::Node x);
int64_t log(int64_t x);                                          // sets exp
void CheckRealType(int f, int nr, OPT::Const x);
void CheckPtr(OPT::Node x, OPT::Node y);
void Convert(OPT::Node& x, OPT::Struct typ);
void ConstOp(int op, OPT::Node x, OPT::Node y);                  // folds into x

// ---- designators, sets and operators -------------------------------------------
void DeRef(OPT::Node& x);
void Index(OPT::Node& x, OPT::Node y);
void Field(OPT::Node& x, OPT::Object fld);
void TypTest(OPT::Node& x, OPT::Object obj, bool guard);
void In(OPT::Node& x, OPT::Node y);
void SetElem(OPT::Node& x);
void SetRange(OPT::Node& x, OPT::Node y);
void MOp(int op, OPT::Node& x);
void Op(int op, OPT::Node& x, OPT::Node y);

// ---- standard procedures: first, second, further parameters, completion ----------
void StPar0(OPT::Node& par0, int fctno);
void StPar1(OPT::Node& par0, OPT::Node x, int fctno);
void StParN(OPT::Node& par0, OPT::Node x, int fctno, int n);     // n: parameters seen
void StFct(OPT::Node& par0, int fctno, int parno);

// ---- assignment, parameters, calls ---------------------------------------------
void CheckAssign(OPT::Struct x, OPT::Node ynode);
void Assign(OPT::Node& x, OPT::Node y);
void Return(OPT::Node& x, OPT::Object proc);                     // x may be nullptr
void CheckProc(OPT::Struct x, OPT::Object y);
void CheckParameters(OPT::Object fp, OPT::Object ap, bool checkNames);
void DynArrParCheck(OPT::Struct ftyp, OPT::Struct atyp, bool fvarpar);
void CheckReceiver(OPT::Node& x, OPT::Object fp);
void PrepCall(OPT::Node& x, OPT::Object& fpar);
void Param(OPT::Node ap, OPT::Object fp);
void Call(OPT::Node& x, OPT::Node apar, OPT::Object fp);
void StaticLink(int dlev);

}  // namespace OPB
