MODULE Calc;
(* A little expression evaluator: scanner over CHAR with CASE ranges, an operator table of
   procedure variables, LOOP/EXIT, counting loops downwards, forward declarations. *)

CONST
  MaxStack = 32;
  Number = 1; Op = 2; LParen = 3; RParen = 4; End = 5; Bad = 6;

TYPE
  Binary* = PROCEDURE (a, b: LONGINT): LONGINT;
  Unary = PROCEDURE (a: LONGINT): LONGINT;
  Token = RECORD
    kind: SHORTINT;
    val: LONGINT;
    op: CHAR
  END;
  Stack = RECORD
    top: INTEGER;
    items: ARRAY MaxStack OF LONGINT
  END;
  Event* = RECORD time*: LONGINT END;
  KeyEvent* = RECORD (Event) ch*: CHAR END;
  Table = POINTER TO ARRAY OF Binary;

VAR
  ops: ARRAY 128 OF Binary;
  neg: Unary;
  src: ARRAY 256 OF CHAR;
  pos: INTEGER;
  tok: Token;
  table: Table;
  errors-: INTEGER;

PROCEDURE Add (a, b: LONGINT): LONGINT; BEGIN RETURN a + b END Add;
PROCEDURE Sub (a, b: LONGINT): LONGINT; BEGIN RETURN a - b END Sub;
PROCEDURE Mul (a, b: LONGINT): LONGINT; BEGIN RETURN a * b END Mul;
PROCEDURE Div (a, b: LONGINT): LONGINT;
BEGIN IF b = 0 THEN INC(errors); RETURN 0 ELSE RETURN a DIV b END
END Div;
PROCEDURE Negate (a: LONGINT): LONGINT; BEGIN RETURN -a END Negate;

PROCEDURE^ Expression (VAR s: Stack): LONGINT;

PROCEDURE Next;
  VAR ch: CHAR;
BEGIN
  LOOP
    ch := src[pos];
    IF (ch # " ") & (ch # 9X) THEN EXIT END;
    INC(pos)
  END;
  CASE ch OF
    "0".."9":
      tok.kind := Number; tok.val := 0;
      WHILE (src[pos] >= "0") & (src[pos] <= "9") DO
        tok.val := tok.val * 10 + ORD(src[pos]) - ORD("0"); INC(pos)
      END
  | "+", "-", "*", "/": tok.kind := Op; tok.op := ch; INC(pos)
  | "(": tok.kind := LParen; INC(pos)
  | ")": tok.kind := RParen; INC(pos)
  | 0X: tok.kind := End
  | 1X..8X, 0AX..1FX, 7FX..0FFX: tok.kind := Bad; INC(pos)
  ELSE tok.kind := Bad; INC(pos)
  END
END Next;

PROCEDURE Push (VAR s: Stack; x: LONGINT);
BEGIN
  IF s.top < LEN(s.items) THEN s.items[s.top] := x; INC(s.top) ELSE INC(errors) END
END Push;

PROCEDURE Pop (VAR s: Stack): LONGINT;
BEGIN
  IF s.top = 0 THEN INC(errors); RETURN 0 END;
  DEC(s.top); RETURN s.items[s.top]
END Pop;

PROCEDURE Factor (VAR s: Stack): LONGINT;
  VAR x: LONGINT;
BEGIN
  CASE tok.kind OF
    Number: x := tok.val; Next
  | LParen: Next; x := Expression(s); IF tok.kind = RParen THEN Next ELSE INC(errors) END
  | Op: IF tok.op = "-" THEN Next; x := neg(Factor(s)) ELSE INC(errors); x := 0 END
  ELSE INC(errors); x := 0
  END;
  RETURN x
END Factor;

PROCEDURE Term (VAR s: Stack): LONGINT;
  VAR x: LONGINT; op: CHAR; f: Binary;
BEGIN
  x := Factor(s);
  WHILE (tok.kind = Op) & ((tok.op = "*") OR (tok.op = "/")) DO
    op := tok.op; Next; f := ops[ORD(op)];
    Push(s, x); x := f(Pop(s), Factor(s))
  END;
  RETURN x
END Term;

PROCEDURE Expression (VAR s: Stack): LONGINT;
  VAR x: LONGINT; op: CHAR;
BEGIN
  x := Term(s);
  WHILE (tok.kind = Op) & ((tok.op = "+") OR (tok.op = "-")) DO
    op := tok.op; Next; x := ops[ORD(op)](x, Term(s))
  END;
  RETURN x
END Expression;

PROCEDURE Eval* (text: ARRAY OF CHAR; VAR result: LONGINT): BOOLEAN;
  VAR s: Stack;
BEGIN
  COPY(text, src); pos := 0; errors := 0; s.top := 0;
  Next; result := Expression(s);
  RETURN (errors = 0) & (tok.kind = End)
END Eval;

PROCEDURE Fold* (VAR a: ARRAY OF LONGINT; f: Binary; init: LONGINT): LONGINT;
  VAR i: LONGINT;
BEGIN
  FOR i := LEN(a) - 1 TO 0 BY -1 DO init := f(a[i], init) END;
  RETURN init
END Fold;

PROCEDURE Handle* (VAR e: Event): INTEGER;
BEGIN
  IF e IS KeyEvent THEN
    WITH e: KeyEvent DO
      IF CAP(e.ch) = "Q" THEN RETURN 1 END
    END
  END;
  e(Event).time := 0;
  RETURN 0
END Handle;

PROCEDURE Sum3 (VAR m: ARRAY OF ARRAY OF LONGINT): LONGINT;
  VAR i, j, sum: LONGINT;
BEGIN
  sum := 0;
  FOR i := 0 TO LEN(m) - 1 DO
    FOR j := LEN(m[i]) - 1 TO 0 BY -2 DO sum := sum + m[i, j] END
  END;
  RETURN sum
END Sum3;

PROCEDURE Test*;
  VAR r: LONGINT; ok: BOOLEAN; a: ARRAY 5 OF LONGINT; k: INTEGER; ke: KeyEvent;
    m: ARRAY 3, 4 OF LONGINT; b: Binary;
BEGIN
  ok := Eval("1 + 2 * (3 - 4) / 2", r);
  FOR k := 0 TO 4 DO a[k] := k END;
  r := Fold(a, Add, 0) + Fold(a, ops[ORD("*")], 1);
  ke.ch := "q"; ke.time := 5;
  k := Handle(ke);
  m[1, 2] := 7; r := Sum3(m);
  b := NIL; IF b = NIL THEN b := Sub END;
  IF b # NIL THEN r := b(r, 1) END;
  NEW(table, 4); table[0] := Add; table[LEN(table^) - 1] := b;
  k := 10;
  LOOP DEC(k); IF k < 0 THEN EXIT END; IF ODD(k) THEN r := r + k END END;
  REPEAT INC(k) UNTIL k >= 3
END Test;

BEGIN
  ops[ORD("+")] := Add; ops[ORD("-")] := Sub; ops[ORD("*")] := Mul; ops[ORD("/")] := Div;
  neg := Negate; errors := 0
END Calc.
