MODULE More;
(* what the other valid cases leave out: local types and anonymous records in
   procedures, FOR with a variable limit and a negative step inside a procedure,
   nested CASE, set ranges of variables, string and NIL comparisons, pointers to
   open arrays of two dimensions, methods with VAR receivers and forward methods,
   the binding of a sign and of ~, literals of every kind, nested comments *)
CONST
  One = -7 DIV 2 + 4;          (* -(7 DIV 2) + 4 = 1; (-7) DIV 2 + 4 would be 0 *)
  No = ~TRUE & FALSE OR ~(TRUE & FALSE) & FALSE;
  Big = 1.5D3; Small = 1.E-2; Quote = 'say "hi"'; Tab = 9X;
TYPE
  Len = ARRAY One OF CHAR;
  Grid = POINTER TO ARRAY OF ARRAY OF INTEGER;
  Base = RECORD n: INTEGER END;
  Ext = RECORD (Base) m: INTEGER END;
  Fn = PROCEDURE (VAR b: Base; k: INTEGER): BOOLEAN;
VAR
  g: Grid; s: SET; i, j: INTEGER; b: BOOLEAN; name: ARRAY 16 OF CHAR; len: Len;
  e: Ext; f, f2: Fn; anon: RECORD a: INTEGER; r: RECORD c: CHAR END END;

PROCEDURE ^ (VAR b: Base) Bump* (k: INTEGER);

PROCEDURE (VAR b: Base) Bump* (k: INTEGER);
BEGIN INC(b.n, k)
END Bump;

PROCEDURE (VAR e: Ext) Bump* (k: INTEGER);
BEGIN e.Bump^(k); e.m := e.n
END Bump;

PROCEDURE Check (VAR b: Base; k: INTEGER): BOOLEAN;
BEGIN RETURN b.n > k
END Check;

PROCEDURE CountDown (from: INTEGER): INTEGER;
  TYPE Pair = RECORD x, y: INTEGER END;
  VAR p: Pair; k, t: INTEGER; q: RECORD z: LONGINT END;
BEGIN
  t := 0; p.x := from;
  FOR k := p.x TO from DIV 2 BY -1 DO INC(t) END;
  FOR k := from TO -from BY -3 DO DEC(t) END;
  q.z := t; p.y := SHORT(q.z);
  RETURN p.y
END CountDown;

PROCEDURE Kind (c: CHAR; n: INTEGER): INTEGER;
BEGIN
  CASE c OF
    "a".."z":
      CASE n OF 0: RETURN 1 | 1..9: RETURN 2 ELSE RETURN 3 END
  | 0X..1FX, 7FX: RETURN 4
  ELSE RETURN 5
  END
END Kind;

BEGIN (* (* nested *) comment *)
  i := 1; j := 3; s := {i..j, 5, j + 2..j + 4} - {i};
  b := (i IN s) OR (s = {}) OR No;
  name := Quote; b := (name = "x") OR (name < 'y') & (name[0] # Tab);
  NEW(g, 2, 3); g[1, 2] := 5; g^[0][1] := g[1][2]; i := SHORT(LEN(g^, 1));
  b := g # NIL;
  e.n := 0; e.Bump(2); f := Check; f2 := f;
  IF (f = f2) & f(e, 1) THEN i := CountDown(10) + Kind("q", 4) END;
  anon.a := 1; anon.r.c := len[0];
  IF Big > Small THEN i := 0 END
END More.
