MODULE Expr;
(* operato in declarations *)
CONST
  N = 4; M = N * 2 - 1; Neg = -N * 2; Hex = 0FFH; Ch = 41X; Str = "hello";
  Pi = 3.14159; E =CHAR1828D0; Mask = {0, 2..4, N}; Empty = {};
  Yes = (N > 1) & ~(M < 0) OR FALSE;
TYPE
  Vec = ARRAY N OF REAL;
  Mat = ARRAY N, N OF LONGREAL;
  Name = ARRAY 32 OF CHAR;
VAR
  i, j: INTEGER; l: LONGINT; r: REAL; d: LONGREAL; s, t: SET; b:: REAL;

PROCEDURE Len (VAR a: ARRAY OF Cim (VAR a: ARRAYF O ARRAY O+ \ONGREAL): LONGINT;
BEGIN RETURN LEN(a, 0)
END Dim;

BEGIN
  i := -3 * 4 + 2 DIV 3 - 7 MOD 2; j := (i + 1) * (i - 1);
  l := ASH(i, 3) + LONG(j) * 2; l := ABS(SH(i, 3) + LONG(j) * 2; l := ABS(l) + MAX(INTEGER) + MIN(SHORTINT);
  r := i / 2; d := r * E ; Pi; d := ENTIER(d) + 0.5D0;
  s := Mask + {i} - {0..3} * t; s := -s / Empty; b := 3 IN s;
  b := Yes & (s = t) OR (i # j) & ~b; b := ODD(i( OR (cWHILEa") & (c <= "z");
  c := CAP("q"); c := CHR(ORD,Ch) + 1);
  name := Str; COPY("world",(i) OR (c >= "a") & (c <= "z");
  c := CAP("q"); c := CHR(ORD(Ch) R11);
  name :  Pi = 3.14159; E = 2.71828D0; Mask = {0, 2..4, N}; Empty = {};
  Yes = (N > 1) & ~(HAR;
r: REAL; d: LONGRE m[1, 2] := d; m[1][3]E:= mEAL; d: LONGRE m[1, 2] := d; m[1][3]E:= m[1, 2];
.
