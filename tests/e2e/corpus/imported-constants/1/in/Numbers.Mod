MODULE Numbers;
(* Numeric helpers: constant folding across REAL and LONGREAL, conversions, sets, shifts. *)

CONST
  Pi* = 3.14159265358979D0;
  HalfPi* = Pi / 2;
  E* = 2.7182818;
  Eps = 1.0E-6;
  Tiny* = 1.0D-300;
  Huge* = 1.7D307;
  Big* = MAX(LONGINT);
  Small* = MIN(LONGINT);
  MaxInt = MAX(INTEGER);
  Mask* = {0..7, 16, 31};
  High* = {32, 40..63};
  Bits* = (-{1, 3}) * {0..4};
  Shift* = ASH(1, 20);
  Back* = ASH(-1024, -3);
  Q1* = -7 DIV 2;  (* -(7 DIV 2) *)
  R1* = (-7) MOD 2;
  Q2* = 7 DIV (-2);
  R2* = 7 MOD (-2);
  Whole* = ENTIER(-2.5);  (* -3 *)
  Ratio* = 10 / 4;
  Abs* = ABS(-12);
  AbsR* = ABS(-1.5D0);
  Odd* = ODD(13);
  Ch* = CHR(65);
  Code* = ORD("z");
  Long* = LONG(MaxInt) + 1;
  Short* = SHORT(LONG(100)) = 100;
  MinSet* = MIN(SET);
  MaxSet* = MAX(SET);
  MinReal* = MIN(REAL);
  MaxLReal* = MAX(LONGREAL);
  Has5 = 5 IN Mask;

TYPE
  Vector* = ARRAY 3 OF LONGREAL;
  Bitmap* = ARRAY 4 OF SET;

VAR
  i: INTEGER; l: LONGINT; s: SHORTINT;
  r: REAL; d: LONGREAL;
  set: SET;

PROCEDURE Sqrt* (x: LONGREAL): LONGREAL;
  VAR y, z: LONGREAL;
BEGIN
  IF x <= 0 THEN RETURN 0 END;
  y := x;
  REPEAT z := y; y := (y + x / y) / 2 UNTIL ABS(y - z) < Eps;
  RETURN y
END Sqrt;

PROCEDURE Round* (x: LONGREAL): LONGINT;
BEGIN RETURN ENTIER(x + 0.5)
END Round;

PROCEDURE Power* (x: REAL; n: INTEGER): REAL;
  VAR p: REAL;
BEGIN
  p := 1;
  WHILE n > 0 DO
    IF ODD(n) THEN p := p * x END;
    x := x * x; n := n DIV 2
  END;
  RETURN p
END Power;

PROCEDURE Dot* (VAR a, b: Vector): LONGREAL;
  VAR k: INTEGER; sum: LONGREAL;
BEGIN
  sum := 0;
  FOR k := 0 TO LEN(a) - 1 DO sum := sum + a[k] * b[k] END;
  RETURN sum
END Dot;

PROCEDURE Incl* (VAR m: Bitmap; n: INTEGER);
BEGIN INCL(m[n DIV 32], n MOD 32)
END Incl;

PROCEDURE In* (VAR m: Bitmap; n: INTEGER): BOOLEAN;
BEGIN RETURN (n MOD 32) IN m[n DIV 32]
END In;

PROCEDURE Card* (s: SET): INTEGER;
  VAR k, n: INTEGER;
BEGIN
  n := 0;
  FOR k := MAX(SET) TO MIN(SET) BY -1 DO
    IF k IN s THEN INC(n) END
  END;
  RETURN n
END Card;

PROCEDURE Gcd* (a, b: LONGINT): LONGINT;
  VAR t: LONGINT;
BEGIN
  WHILE b # 0 DO t := a MOD b; a := b; b := t END;
  RETURN ABS(a)
END Gcd;

PROCEDURE Test*;
  VAR v, w: Vector; m: Bitmap; k: LONGINT;
BEGIN
  v[0] := 1; v[1] := 2.5; v[2] := Pi;
  w := v;
  d := Dot(v, w);
  r := SHORT(d);
  d := LONG(r) * E;
  i := SHORT(Round(d));
  l := LONG(i) * Big DIV 7;
  s := SHORT(i MOD 100);
  l := s + i + l;
  l := ASH(l, -i);
  r := i / 3;
  d := Huge * Tiny;
  set := Mask + {i MOD 32};
  set := set / {0, 1} - Bits;
  EXCL(set, 31);
  set := {i MOD 32 .. 31};
  k := Gcd(Big, Small + 1);
  ASSERT(Q1 = -3); ASSERT(R1 = 1);
  ASSERT(Q2 = -4); ASSERT(R2 = -1);
  ASSERT(Whole = -3); ASSERT(Shift = 100000H); ASSERT(Back = -128);
  ASSERT(Long - 1 = MaxInt); ASSERT(Short); ASSERT(Has5);
  ASSERT(MaxSet = 63); ASSERT(40 IN High); ASSERT(MinSet = 0);
  ASSERT(Ch = "A"); ASSERT(Code = 122);
  ASSERT(Bits = {0, 2, 4});
  ASSERT(Card(Mask) = 10);
  INC(i, 10); DEC(l, 2 * LONG(i)); INC(s);
  Incl(m, 100); ASSERT(In(m, 100));
  ASSERT(ENTIER(Ratio) = 2);
  ASSERT(Sqrt(4) > 1.99);
  ASSERT((HalfPi > 1.5707) & (HalfPi < 1.5708));
  ASSERT(ASH(1, 40) DIV ASH(1, 38) = 4);
  ASSERT(ENTIER(1.0D9) DIV 1000 = 1000000);
  ASSERT(Big + Small = -1);
  ASSERT((Abs = 12) & (AbsR = 1.5) & Odd);
  ASSERT(MinReal < -1.0E37);
  ASSERT(SHORT(Pi) > 3.14);
  ASSERT(SIZE(Vector) = 24);
  ASSERT(ABS(Power(2, 10) - 1024) < Eps)
END Test;

END Numbers.
