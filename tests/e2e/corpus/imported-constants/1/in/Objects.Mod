MODULE Objects;
(* A small object model: forward pointer types, forward methods, hidden records with exported
   methods, exported procedure variables and anonymous records, code procedures for importers. *)
IMPORT SYSTEM;

CONST
  N* = 4;
  Name* = "Objects";
  Nl* = 0AX;
  Kinds* = {0, 2, N};

TYPE
  Object* = POINTER TO ObjectDesc;
  Class* = POINTER TO ClassDesc;
  ObjectDesc* = RECORD
    class-: Class;
    refs: INTEGER
  END;
  ClassDesc = RECORD
    name: ARRAY 32 OF CHAR;
    base: Class;
    size: LONGINT
  END;
  Message* = RECORD id*: INTEGER END;
  Copier* = PROCEDURE (VAR from, to: ObjectDesc);
  Matrix* = POINTER TO ARRAY OF ARRAY OF LONGREAL;
  Names* = ARRAY N OF ARRAY 16 OF CHAR;

VAR
  hook*: PROCEDURE (o: Object; VAR m: Message);
  stats*: RECORD objects*, classes*: LONGINT; last-: Object END;
  names*: Names;
  root: ClassDesc;

PROCEDURE^ (o: Object) Handle* (VAR m: Message);

PROCEDURE -Trap* (n: INTEGER) "__HALT(n)";

PROCEDURE (c: Class) Name* (VAR s: ARRAY OF CHAR);
BEGIN COPY(c.name, s)
END Name;

PROCEDURE (o: Object) Init*;
BEGIN o.refs := 1; o.class := SYSTEM.VAL(Class, SYSTEM.ADR(root)); INC(stats.objects); stats.last := o
END Init;

PROCEDURE (o: Object) Send* (VAR m: Message);
BEGIN
  IF hook # NIL THEN hook(o, m) END;
  o.Handle(m)
END Send;

PROCEDURE (o: Object) Handle* (VAR m: Message);
BEGIN
  IF m.id < 0 THEN Trap(m.id) END
END Handle;

PROCEDURE (VAR m: Message) Clear*;
BEGIN m.id := 0
END Clear;

PROCEDURE NewMatrix* (rows, cols: LONGINT): Matrix;
  VAR m: Matrix; i, j: LONGINT;
BEGIN
  NEW(m, rows, cols);
  FOR i := 0 TO LEN(m^) - 1 DO
    FOR j := 0 TO LEN(m^, 1) - 1 DO m[i, j] := 0 END;
    m[i][i MOD cols] := 1
  END;
  RETURN m
END NewMatrix;

PROCEDURE Trace* (m: Matrix): LONGREAL;
  VAR i: LONGINT; t: LONGREAL;
BEGIN
  t := 0;
  FOR i := 0 TO LEN(m^) - 1 DO IF i < LEN(m^, 1) THEN t := t + m^[i, i] END END;
  RETURN t
END Trace;

PROCEDURE Lookup* (name: ARRAY OF CHAR): INTEGER;
  VAR i: INTEGER;
BEGIN
  i := 0;
  WHILE (i < N) & (names[i] # name) DO INC(i) END;
  IF i = N THEN i := -1 END;
  RETURN i
END Lookup;

BEGIN
  root.name := Name; root.base := NIL; root.size := SIZE(ObjectDesc);
  names[0] := "one"; names[1] := "two"; names[2] := ""; names[3] := Name;
  stats.objects := 0; stats.classes := 1; hook := NIL
END Objects.
