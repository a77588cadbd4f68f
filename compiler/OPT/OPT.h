#pragma once
// OPT: the symbol table. Objects in nested scopes, type structures, constants,
// syntax-tree nodes, the universe of predeclared identifiers with SYSTEM, the
// module table, and (in the symbol-file and fingerprint files) import, export
// and interface change detection.
//
// Invariants:
//  - Every object, structure, constant, node and text of a module is allocated
//    through NewObj/NewStr/NewConst/NewNode/NewExt/NewText from the module
//    arena and released at once by Close. Nothing else allocates them, nothing
//    frees them one by one, and after Close nothing of the module is reachable
//    from the universe, the module table or the import reference table.
//  - The universe and SYSTEM are built once (InitUniverse) in a permanent arena
//    and shared by all modules. Afterwards only scalars change in them (the
//    basic types' sizes by SetTargetSizes once per run, flags such as used and
//    the generator's linkadr marks); no pointer into a module is stored there.
//  - A scope is a head object (mode omScopeHead): right = root of a binary
//    search tree of its objects ordered by the unsigned bytes of name, left =
//    the enclosing head, link = the owner procedure (NIL for module/universe),
//    mnolev = nesting level; the owner's scope points back to the head.
//  - Record fields and type-bound procedures hang in a tree of the same kind
//    at the record structure's link, not in a scope; the first field declared
//    is both that tree's root and the head of the field list (link order).
//  - size == -1 marks a structure whose layout is not computed yet.
//  - Names are NUL-terminated, at most 31 characters (OPS::Name).
#include <cstddef>
#include <cstdint>

#include "OPS/OPS.h"

namespace OPT {

struct ObjDesc;
struct StrDesc;
struct ConstDesc;
struct NodeDesc;
using Object = ObjDesc*;
using Struct = StrDesc*;
using Const = ConstDesc*;
using Node = NodeDesc*;

// ---------------------------------------------------------------------------
// Enumerations

// Structure forms. Inside the integer and real groups a larger form is wider.
enum : int {
  formUndef = 0,      // undftyp: the type of erroneous expressions
  formByte = 1,       // SYSTEM.BYTE
  formBool = 2,
  formChar = 3,
  formShortInt = 4,
  formInt = 5,
  formLongInt = 6,
  formReal = 7,
  formLongReal = 8,
  formSet = 9,
  formString = 10,    // string constants
  formNil = 11,
  formNoType = 12,    // result "type" of proper procedures
  formPointer = 13,   // POINTER TO, SYSTEM.PTR
  formProcType = 14,
  formComp = 15,      // arrays and records
};

// Compositions. Legal pairs: (every form but formComp, compBasic),
// (formComp, compArray | compOpenArray | compRecord).
enum : int { compBasic = 1, compArray = 2, compOpenArray = 3, compRecord = 4 };

// Object modes.
enum : int {
  omVar = 1,            // variable or value parameter
  omVarPar = 2,         // VAR parameter
  omConst = 3,
  omField = 4,
  omType = 5,
  omLocalProc = 6,      // no external linkage
  omGlobalProc = 7,     // exported, imported, or level-0 procedure used as a value
  omStdProc = 8,        // predeclared procedure; adr = its number
  omCodeProc = 9,       // body is C text
  omInterruptProc = 10,
  omModule = 11,        // imported module (its alias)
  omScopeHead = 12,
  omTypeBoundProc = 13,
};

// Visibility.
enum : int { visInternal = 0, visExported = 1, visReadOnly = 2 };

// Node classes. Classes below ncConst are designators (denote variables).
enum : int {
  ncVar = 0, ncVarPar = 1, ncField = 2, ncDeref = 3, ncIndex = 4, ncGuard = 5,
  ncExactGuard = 6, ncConst = 7, ncType = 8, ncProc = 9, ncRange = 10,
  ncMonadic = 11, ncDyadic = 12, ncCall = 13, ncInitTypeDesc = 14, ncIfArm = 15,
  ncCaseElse = 16, ncCaseArm = 17, ncEnter = 18, ncAssign = 19, ncIfElse = 20,
  ncCase = 21, ncWhile = 22, ncRepeat = 23, ncLoop = 24, ncExit = 25,
  ncReturn = 26, ncWith = 27, ncTrap = 28,
};

// Standard procedure numbers (adr of omStdProc objects; subcl of the nodes
// built for them). 0..19 and 32 are the universe's, 20..31 SYSTEM's.
enum : int {
  spHalt = 0, spNew = 1, spAbs = 2, spCap = 3, spOrd = 4, spEntier = 5, spOdd = 6,
  spMin = 7, spMax = 8, spChr = 9, spShort = 10, spLong = 11, spSize = 12,
  spInc = 13, spDec = 14, spIncl = 15, spExcl = 16, spLen = 17, spCopy = 18,
  spAsh = 19,
  spAdr = 20, spCC = 21, spLsh = 22, spRot = 23, spGet = 24, spPut = 25,
  spGetReg = 26, spPutReg = 27, spBit = 28, spVal = 29, spSysNew = 30, spMove = 31,
  spAssert = 32,
};

// Operator codes in subcl of ncMonadic/ncDyadic nodes: the scanner's codes
// OPS::symTimes..OPS::symIs (1..16) and OPS::symNot (33), plus these.
enum : int {
  opAsh = 17,   // D: ASH, and * or DIV by a power of two; right = shift count
  opMask = 18,  // D: MOD by 2^k; right = the constant -2^k
  opLen = 19,   // D: LEN(a, n) of an open array; right = dimension
  opConv = 20,  // M: conversion to typ
  opAbs = 21,   // M
  opCap = 22,   // M
  opOdd = 23,   // M: result BOOLEAN
  opAdr = 24,   // M: SYSTEM.ADR, result LONGINT
  opCC = 25,    // M: SYSTEM.CC, never built
  opBit = 26,   // D: SYSTEM.BIT
  opLsh = 27,   // D: SYSTEM.LSH
  opRot = 28,   // D: SYSTEM.ROT
  opVal = 29,   // M: SYSTEM.VAL, typ = the named type
};
static_assert(OPS::symIs == 16 && OPS::symNot == 33, "operator codes share the scanner's");

// History of an object while the module's old symbol file is re-read.
enum : int {
  histInserted = 0,        // exported now, absent from the old file (initial value)
  histSame = 1,
  histPublicChanged = 2,
  histPrivateChanged = 3,
  histRemoved = 4,         // in the old file, no longer exported
  histInconsistent = 5,    // imported type described differently by two files
};

// Bits of a procedure object's conval->setval.
enum : int {
  procHasBody = 1,      // a body or code text has been given
  procRedefines = 2,    // redefines a procedure of the base type
  procStaticLink = 3,   // needs a static link
};

constexpr int MaxModules = 64;     // entries of GlbMod
constexpr int ExtLen = 256;        // bytes of a text from NewExt (an OPS::String)
constexpr int FirstRef = 16;       // first reference number of a symbol file's structures
constexpr int MaxRef = 255;        // size of the reference tables; 255 = "no reference"

// ---------------------------------------------------------------------------
// Records

// Structure of a type.
//   field      | basic      | pointer          | proc type         | array (fixed/open)          | record
//   form       | its form   | formPointer      | formProcType      | formComp                    | formComp
//   comp       | compBasic  | compBasic        | compBasic         | compArray / compOpenArray   | compRecord
//   BaseTyp    | -          | pointed-to type  | result (notyp)    | element type                | base record or NIL
//   link       | -          | -                | first parameter   | -                           | root of field/method tree
//   n          | -          | pos of undeclared| -                 | fixed: elements; open:      | methods incl. inherited
//              |            | base (forward)   |                   | further open dimensions     |
//   size       | target size in bytes; -1 until laid out (open arrays: descriptor size)
//   align      | -          | -                | -                 | -                           | low 16 bits alignment;
//              |            |                  |                   |                             | high: anonymous record no.
//   sysflag    | system flag from the source (low byte); records: tail padding in the high byte
//   extlev     | records: extension level (0 without base)
//   mno        | declaring module: 0 this one, else index in GlbMod
//   ref        | symbol-file reference; 255 until assigned; predeclared types: their form
//   txtpos     | source position where the structure was made
//   strobj     | the type's name object; NIL when anonymous
//   allocated  | sizes and method numbers settled (records: methods numbered)
//   pbused/pvused | public/private part used (set by the front end, read by nobody)
//   idfp, pbfp, pvfp with idfpdone/fpdone: identity, public, private fingerprints
struct StrDesc {
  int form, comp, mno, extlev;
  int ref;
  int sysflag;
  int64_t n, size, align, txtpos;
  bool allocated, pbused, pvused, fpdone, idfpdone;
  int64_t idfp, pbfp, pvfp;
  Struct BaseTyp;
  Object link, strobj;
};

// Object.
//   mode             | typ          | conval             | adr                    | link                | scope
//   omVar/omVarPar   | its type     | -                  | parameters: as read/   | next var/parameter  | generator: owning scope
//                    |              |                    | written in sym files   |                     |
//   omConst          | const type   | the value          | -                      | -                   | -
//   omField          | field type   | -                  | byte offset            | next field          | -
//   omType           | the type     | -                  | -                      | -                   | generator: owning scope
//   procedures       | result type  | flags (setval),    | code proc: 1 (generator)| first parameter    | its scope head
//   (Local/Global/   |              | code text (ext)    | type-bound: method     | (type-bound: the    |
//    Code/Interrupt/ |              |                    | number << 16           |  receiver)          |
//    TypeBoundProc)  |              |                    |                        |                     |
//   omStdProc        | notyp        | -                  | procedure number (sp*) | -                   | -
//   omModule         | notyp        | -                  | -                      | -                   | root of the module's tree
//   omScopeHead      | -            | -                  | procedure: source pos  | owner procedure     | -
//                    | (left = enclosing head, right = root of the scope's tree)
//   left, right  | name tree of the enclosing scope or record
//   mnolev       | this module: nesting level (0 global); imported: -module number
//   vis          | visInternal, visExported, visReadOnly
//   leaf         | TRUE when made; vars/params: cleared when used from another level
//                | or address taken; scope heads: no static-link frame needed
//   history      | hist* during the re-import of the own old symbol file
//   used         | an imported object was referred to (FindImport)
//   fprint/fpdone| the object's fingerprint
//   linkadr      | generator's scratch (0 for module objects, 2 on basic type names)
//   x            | reserved
struct ObjDesc {
  Object left, right, link, scope;
  OPS::Name name;
  bool leaf;
  int mode, mnolev, vis, history;
  bool used, fpdone;
  int64_t fprint;
  Struct typ;
  Const conval;
  int64_t adr, linkadr;
  int x;
};

// Constant value, by the type of the constant.
//   type                       | intval              | intval2              | setval | realval | ext
//   SHORTINT/INTEGER/LONGINT   | value               | -                    | -      | -       | -
//   CHAR / BOOLEAN             | ordinal / 1 or 0    | -                    | -      | -       | -
//   NIL                        | 0                   | -                    | -      | -       | -
//   SET                        | -                   | -                    | bits   | -       | -
//   REAL / LONGREAL            | -1                  | -                    | -      | value   | -
//   string                     | -1                  | length incl. 0X      | -      | -       | text (NewExt)
//   case label range           | low                 | high                 | -      | -       | -
//   procedure object           | -1 / body position  | -                    | flags  | -       | code text:
//                              |                     |                      | (proc*)|         | ext[0] = n, 1..n
//   statement node             | source position     | -                    | -      | -       | -
struct ConstDesc {
  char* ext;            // ExtLen bytes from NewExt (or NewText), NUL-terminated
  int64_t intval;
  int64_t intval2;
  uint64_t setval;      // bit i = element i, 0..OPM::MaxSet
  double realval;
};

// Syntax-tree node.
//   class_   | node class (nc*)
//   subcl    | ncMonadic/ncDyadic: operator code; standard procedure nodes: sp*;
//            | ncAssign: 0 or the assigning standard procedure
//   left/right | operands; designators: left = the designator selected from
//   link     | next in a list (parameters, statements, arms)
//   readonly | denotes storage that must not be changed
//   typ      | the node's type
//   obj      | leaves: the object; ncField: field or method; IS: test type
//   conval   | ncConst: the value; statements: conval->intval = source position
struct NodeDesc {
  Node left, right, link;
  int class_;
  int subcl;
  bool readonly;
  Struct typ;
  Object obj;
  Const conval;
};

// ---------------------------------------------------------------------------
// Global state

extern Object topScope;      // innermost open scope
extern Object universe;      // scope head of the predeclared identifiers
extern Object syslink;       // root of the tree of SYSTEM's objects

extern Struct undftyp, bytetyp, booltyp, chartyp, sinttyp, inttyp, linttyp,
    realtyp, lrltyp, settyp, stringtyp, niltyp, notyp, sysptrtyp;

extern Object GlbMod[MaxModules];  // 0: this module's scope head; 1..nofGmod-1: imports
extern int nofGmod;
extern OPS::Name SelfName;
extern bool SYSimported;

// Size hook: computes size (and record alignment) of a structure. Points at a
// no-op until the driver sets it to OPV::TypSize.
using TypSizeProc = void (*)(Struct);
extern TypSizeProc typSize;

// Symbol-file switches of the current module, set by Init from its options.
extern bool newsf;        // a changed interface may be written
extern bool extsf;        // an extended interface may be written
extern bool sfpresent;    // an old symbol file exists
extern bool symNew, symExtended;
extern int64_t nofhdfld;  // hidden pointer entries of the record at hand

// The import context: one, reused for every symbol file read. ref[0..13] are
// preset to the predeclared structures of those forms; Close clears 16..254.
struct ImpCtxt {
  int64_t nextTag;
  int64_t reffp;
  int nofr;
  int minr;
  int nofm;
  bool self;
  Struct ref[MaxRef];
  Object old[MaxRef];
  int64_t pvfp[MaxRef];
  int glbmno[MaxModules];
};
extern ImpCtxt impCtxt;

// The export context of one Export.
struct ExpCtxt {
  int64_t reffp;
  int ref;
  int nofm;
  int locmno[MaxModules];
};

// ---------------------------------------------------------------------------
// Operations

// Start-up: builds the universe and SYSTEM once (later calls do nothing).
void InitUniverse();
// Copies OPM's target sizes into the predeclared basic types (once per run,
// after the target parameters are known).
void SetTargetSizes();

// Allocation in the module arena; every field zero unless stated.
Const NewConst();
Object NewObj();
Struct NewStr(int form, int comp);  // ref 255, size -1, BaseTyp undftyp, txtpos errpos
Node NewNode(int class_);
char* NewExt();                      // ExtLen zero bytes
char* NewText(size_t n);             // n zero bytes, for texts of any length

// Scopes and names.
void OpenScope(int level, Object owner);
void CloseScope();
void Init(const char* name, uint64_t opt);  // a new module
void Close();                               // ends the module, releases its arena
void Find(Object& res);                     // OPS::name in the open scopes
void FindImport(Object mod, Object& res);   // OPS::name in an imported module
void FindField(const char* name, Struct typ, Object& res);  // record and its bases
void Insert(const char* name, Object& obj); // new object in topScope; error 1 on a clash

// Symbol files (defined with the symbol-file reader and writer).
void Import(const char* aliasName, const char* name, bool& done);
void Export(bool& ext, bool& isNew);
void InsertImport(Object obj, Object& root, Object& old);

// Fingerprints (defined with the fingerprint code).
void IdFPrint(Struct typ);
void FPrintStr(Struct typ);
void FPrintObj(Object obj);
void FPrintErr(Object obj, int errNo);

}  // namespace OPT
