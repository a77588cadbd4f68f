MODULE Top;
IMPORT M := Middle, B := Base;
TYPE
  T2* = POINTER TO T2Desc;
  T2Desc* = RECORD (M.T1Desc) c*: CHAR END;
  T3 = POINTER TO RECORD (T2Desc) END;
VAR t2: T2; t3: T3; al: M.Alias; b: B.T; s: ARRAY 4 OF CHAR; i: INTEGER;
PROCEDURE (t: T2) M* (x: INTEGER): INTEGER;
BEGIN RETURN t.M^(x) - 1
END M;
PROCEDURE (t: T2) N* (VAR s: ARRAY OF CHAR);
BEGIN t.N^(s); s[1] := t.c
END N;
PROCEDURE (t: T2) P*;
BEGIN t.a := 1; t.b := 2
END P;
PROCEDURE (t: T3) P*;
BEGIN t.P^; t.c := "x"
END P;
BEGIN
  NEW(t2); NEW(t3);
  al := t2; b := al; al := b;
  i := t2.M(1) + al.M(2);
  t3.N(s); t3.P;
  IF al IS M.T1 THEN al(M.T1).N(s) END;
  IF b(M.T1) IS T2 THEN INC(i) END;
  IF b.Use() THEN DEC(i) END
END Top.
