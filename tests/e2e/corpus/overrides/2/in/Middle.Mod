MODULE Middle;
IMPORT Base;
TYPE
  T1* = POINTER TO T1Desc;
  T1Desc* = RECORD (Base.TDesc)
    b*: SHORTINT;
    own: Base.T
  END;
  Alias* = Base.T;
PROCEDURE (t: T1) M* (x: INTEGER): INTEGER;
BEGIN RETURN t.M^(x) * 2
END M;
PROCEDURE (t: T1) N* (VAR s: ARRAY OF CHAR);
BEGIN s[0] := CHR(t.a + t.b)
END N;
PROCEDURE (t: T1) Hidden;
BEGIN t.own := t
END Hidden;
END Middle.
