MODULE Scopes;
(* redeclared predeclared names, hiding, sections in any order, read-only export,
   empty field lists and statements *)
CONST INTEGER = 3;
VAR x*: LONGINT; y-: SHORTINT;
TYPE T* = RECORD ; a: LONGINT; ; END;
CONST c = INTEGER + 1;
VAR t: T;
TYPE LEN = ARRAY c OF T;
VAR len: LEN;

PROCEDURE P (x: LONGINT): LONGINT;
  VAR y: LONGINT;
BEGIN y := x; RETURN y
END P;

PROCEDURE TRUE (): LONGINT; (* a predeclared name may name a procedure *)
BEGIN RETURN 1
END TRUE;

PROCEDURE ABS* (): LONGINT;
BEGIN RETURN x
END ABS;

BEGIN
  x := P(c) + TRUE(); len[0] := t; len[INTEGER].a := x; y := 0;;
END Scopes.
