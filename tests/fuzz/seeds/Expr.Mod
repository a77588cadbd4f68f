MODULE Expr;
(* operators at every level, sets, strings, characters, reals, IN, IS,
   standard functions, constant folding in declarations *)
CONST
  N = 4; M = N * 2 - 1; Neg = -N * 2; Hex = 0FFH; Ch = 41X; Str = "hello";
  Pi = 3.14159; E = 2.71828D0; Mask = {0, 2..4, N}; Empty = {};
  Yes = (N > 3) & ~(M < 0) OR FALSE;
TYPE
  Vec = ARRAY N OF REAL;
  Mat = ARRAY N, N OF LONGREAL;
  Name = ARRAY 32 OF CHAR;
VAR
  i, j: INTEGER; l: LONGINT; r: REAL; d: LONGREAL; s, t: SET; b: BOOLEAN;
  c: CHAR; v: Vec; m: Mat; name: Name;

PROCEDURE Len (VAR a: ARRAY OF CHAR): LONGINT;
  VAR k: LONGINT;
BEGIN k := 0; WHILE (k < LEN(a)) & (a[k] # 0X) DO INC(k) END; RETURN k
END Len;

PROCEDURE Dim (VAR a: ARRAY OF ARRAY OF LONGREAL): LONGINT;
BEGIN RETURN LEN(a, 1)
END Dim;

BEGIN
  i := -3 * 4 + 2 DIV 3 - 7 MOD 2; j := (i + 1) * (i - 1);
  l := ASH(i, 3) + LONG(j) * 2; l := ABS(l) + MAX(INTEGER) + MIN(SHORTINT);
  r := i / 2; d := r * E + Pi; d := ENTIER(d) + 0.5D0;
  s := Mask + {i} - {1..3} * t; s := -s / Empty; b := 3 IN s;
  b := Yes & (s = t) OR (i # j) & ~b; b := ODD(i) OR (c >= "a") & (c <= "z");
  c := CAP("q"); c := CHR(ORD(Ch) + 1);
  name := Str; COPY("world", name); i := SHORT(Len(name));
  v[0] := r; v[N - 1] := v[0] + 1.0; m[1, 2] := d; m[1][3] := m[1, 2];
  l := Dim(m) + SIZE(Vec) + Hex + Neg + M;
  INCL(s, 5); EXCL(s, 5); INC(i, 2); DEC(l, 10);
  ASSERT(i >= -100, 20);
  IF i < 0 THEN HALT(99) END
END Expr.
