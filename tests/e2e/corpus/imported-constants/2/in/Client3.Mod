MODULE Client3;
IMPORT O := Objects, N := Numbers, C := Containers;
VAR ch: CHAR; d: LONGREAL; n: C.Node; ok: BOOLEAN; i: INTEGER;

PROCEDURE Count (VAR a: ARRAY OF ARRAY OF CHAR): INTEGER;
  VAR k, c: INTEGER;
BEGIN
  c := 0;
  FOR k := 0 TO SHORT(LEN(a)) - 1 DO IF a[k][0] # 0X THEN INC(c) END END;
  RETURN c
END Count;

PROCEDURE Kind (p: C.Node): INTEGER;
BEGIN
  WITH p: C.Node DO RETURN 1 END
END Kind;

PROCEDURE Swap (VAR a, b: C.Node);
  VAR t: C.Node;
BEGIN t := a; a := b; b := t
END Swap;

BEGIN
  ch := O.Nl;
  CASE ch OF
    O.Nl: i := 1
  | "a".."z", "A".."Z": i := 2
  ELSE i := 0
  END;
  IF 2 IN O.Kinds THEN d := N.Pi * 2 + N.E END;
  IF (d > N.HalfPi) & (N.Mask * {0} # {}) THEN INC(i) END;
  i := Count(O.names);
  NEW(n); n.key := 3;
  ok := n.Less(n);
  n^.Describe(O.names[0]);
  i := Kind(n);
  Swap(n, n);
  ASSERT(N.Odd & (N.Abs = 12) & (LEN(O.names[0]) = 16))
END Client3.
