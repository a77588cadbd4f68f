MODULE Procs;
(* nested procedures reaching outer locals, forward declarations, procedure
   types and values, VAR and open-array parameters, exported procedures *)
TYPE
  Op* = PROCEDURE (a, b: INTEGER): INTEGER;
  Visit = PROCEDURE (VAR x: INTEGER);
VAR op: Op; vis: Visit; total*: INTEGER; arr: ARRAY 10 OF INTEGER;

PROCEDURE ^ Odd (n: INTEGER): BOOLEAN;

PROCEDURE Even (n: INTEGER): BOOLEAN;
BEGIN IF n = 0 THEN RETURN TRUE ELSE RETURN Odd(n - 1) END
END Even;

PROCEDURE Odd (n: INTEGER): BOOLEAN;
BEGIN IF n = 0 THEN RETURN FALSE ELSE RETURN Even(n - 1) END
END Odd;

PROCEDURE Add* (a, b: INTEGER): INTEGER;
BEGIN RETURN a + b
END Add;

PROCEDURE Twice (VAR x: INTEGER);
BEGIN x := 2 * x
END Twice;

PROCEDURE Outer (n: INTEGER): INTEGER;
  VAR acc: INTEGER;
  PROCEDURE Step (k: INTEGER);
    PROCEDURE Deeper; BEGIN acc := acc + k + n END Deeper;
  BEGIN Deeper
  END Step;
BEGIN
  acc := 0; Step(1); Step(2); RETURN acc
END Outer;

PROCEDURE Fill (VAR a: ARRAY OF INTEGER; v: INTEGER);
  VAR i: LONGINT;
BEGIN FOR i := 0 TO LEN(a) - 1 DO a[i] := v END
END Fill;

PROCEDURE Apply (f: Op; x, y: INTEGER): INTEGER;
BEGIN RETURN f(x, y)
END Apply;

PROCEDURE Nothing;
END Nothing;

BEGIN
  op := Add; vis := Twice;
  total := Apply(op, 1, 2) + op(3, 4) + Outer(5);
  vis(total); Twice(total);
  Fill(arr, 7);
  IF Even(10) & ~Odd(10) THEN Nothing END;
  op := NIL
END Procs.
