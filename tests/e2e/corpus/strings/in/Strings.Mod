MODULE Strings;
(* Text utilities over open arrays of characters. *)

CONST
  Tab* = 09X; Blank = " ";
  Digits = "0123456789ABCDEF";
  Max* = 256;

TYPE
  Line* = ARRAY Max OF CHAR;
  Matcher* = PROCEDURE (ch: CHAR): BOOLEAN;

VAR
  digits: ARRAY 17 OF CHAR;

PROCEDURE Length* (s: ARRAY OF CHAR): LONGINT;
  VAR i: LONGINT;
BEGIN
  i := 0;
  WHILE (i < LEN(s)) & (s[i] # 0X) DO INC(i) END;
  RETURN i
END Length;

PROCEDURE Upper* (VAR s: ARRAY OF CHAR);
  VAR i: INTEGER;
BEGIN
  i := 0;
  WHILE s[i] # 0X DO s[i] := CAP(s[i]); INC(i) END
END Upper;

PROCEDURE Lower* (VAR s: ARRAY OF CHAR);
  VAR i: LONGINT;
BEGIN
  FOR i := 0 TO Length(s) - 1 DO
    IF ("A" <= s[i]) & (s[i] <= "Z") THEN s[i] := CHR(ORD(s[i]) - ORD("A") + ORD("a")) END
  END
END Lower;

PROCEDURE Append* (VAR dst: ARRAY OF CHAR; src: ARRAY OF CHAR);
  VAR i, j: LONGINT;
BEGIN
  i := Length(dst); j := 0;
  WHILE (i < LEN(dst) - 1) & (j < LEN(src)) & (src[j] # 0X) DO
    dst[i] := src[j]; INC(i); INC(j)
  END;
  dst[i] := 0X
END Append;

PROCEDURE Reverse* (VAR s: ARRAY OF CHAR);
  VAR n: LONGINT;

  PROCEDURE Swap (i, j: LONGINT);
    VAR ch: CHAR;
  BEGIN ch := s[i]; s[i] := s[j]; s[j] := ch
  END Swap;

  PROCEDURE Rev (lo, hi: LONGINT);
  BEGIN
    IF lo < hi THEN Swap(lo, hi); Rev(lo + 1, hi - 1) END
  END Rev;

BEGIN n := Length(s); Rev(0, n - 1)
END Reverse;

PROCEDURE IntToStr* (x: LONGINT; VAR s: ARRAY OF CHAR; base: INTEGER);
  VAR buf: ARRAY 34 OF CHAR; i, k: INTEGER; neg: BOOLEAN;
BEGIN
  ASSERT((base >= 2) & (base <= 16));
  neg := x < 0; i := 0;
  IF x = MIN(LONGINT) THEN COPY("-2147483648", s); RETURN END;
  IF neg THEN x := -x END;
  REPEAT buf[i] := digits[x MOD base]; x := x DIV base; INC(i) UNTIL x = 0;
  IF neg THEN buf[i] := "-"; INC(i) END;
  k := 0;
  WHILE i > 0 DO DEC(i); s[k] := buf[i]; INC(k) END;
  s[k] := 0X
END IntToStr;

PROCEDURE StrToInt* (s: ARRAY OF CHAR; VAR x: LONGINT; VAR done: BOOLEAN);
  VAR i: INTEGER; d: INTEGER; ch: CHAR;
BEGIN
  x := 0; i := 0; done := FALSE;
  LOOP
    ch := s[i];
    CASE ch OF
      "0".."9": d := ORD(ch) - 30H
    | "A".."F": d := ORD(ch) - ORD("A") + 10
    | "a".."f": d := ORD(ch) - 61H + 10
    | "H", "h": done := TRUE; EXIT
    | 0X: EXIT
    ELSE done := FALSE; RETURN
    END;
    x := x * 16 + d; INC(i)
  END
END StrToInt;

PROCEDURE Count* (s: ARRAY OF CHAR; m: Matcher): INTEGER;
  VAR i, n: INTEGER;
BEGIN
  n := 0; i := 0;
  WHILE s[i] # 0X DO
    IF m(s[i]) THEN INC(n) END;
    INC(i)
  END;
  RETURN n
END Count;

PROCEDURE IsBlank* (ch: CHAR): BOOLEAN;
BEGIN RETURN (ch = Blank) OR (ch = Tab)
END IsBlank;

PROCEDURE Words* (s: ARRAY OF CHAR): INTEGER;
  VAR i, words: INTEGER; inWord: BOOLEAN;

  PROCEDURE Step (ch: CHAR);
  BEGIN
    IF IsBlank(ch) THEN inWord := FALSE
    ELSIF ~inWord THEN inWord := TRUE; INC(words)
    END
  END Step;

BEGIN
  words := 0; inWord := FALSE; i := 0;
  WHILE s[i] # 0X DO Step(s[i]); INC(i) END;
  RETURN words
END Words;

PROCEDURE Compare* (a, b: ARRAY OF CHAR): INTEGER;
BEGIN
  IF a < b THEN RETURN -1 ELSIF a = b THEN RETURN 0 ELSE RETURN 1 END
END Compare;

PROCEDURE Test*;
  VAR l: Line; s: ARRAY 8 OF CHAR; x: LONGINT; ok: BOOLEAN; m: Matcher;
    grid: ARRAY 3, 4 OF CHAR;
BEGIN
  l := "Hello"; Append(l, ", world"); Upper(l); Lower(l); Reverse(l);
  IntToStr(-255, s, 16); StrToInt("7FH", x, ok);
  m := IsBlank;
  ASSERT(Count(" a b ", m) = 3);
  ASSERT(Words(l) = 2);
  ASSERT(Compare("abc", "abd") < 0);
  grid[1] := "abc"; COPY(grid[1], s);
  ASSERT(LEN(grid, 1) = 4);
  ASSERT(LEN(grid[0]) = 4);
  s[0] := CHR(ORD(Tab) + 32);
  ASSERT(Length(Digits) = 16);
  ASSERT(ORD(CAP("z")) = 5AH)
END Test;

BEGIN digits := Digits
END Strings.
