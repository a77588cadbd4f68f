MODULE Misc; (* (* nested *) comment *)

CONST
  N = 6; Q = 'say "hi"'; X = "x"; Empty = "";
  Last = N - 1;

TYPE
  IntFunc* = PROCEDURE (x: INTEGER): INTEGER;
  Entry = RECORD f: IntFunc; name: ARRAY 8 OF CHAR END;
  Obj = POINTER TO ObjDesc;
  ObjDesc = RECORD val: INTEGER END;
  Vec = POINTER TO ARRAY OF INTEGER;

VAR
  config*: RECORD
    level*: INTEGER;
    slots*: ARRAY 3 OF RECORD used*: BOOLEAN; size*: LONGINT END
  END;
  table: ARRAY N OF Entry;
  objs: ARRAY 4 OF Obj;
  vec: Vec;
  c: CHAR;
  str: ARRAY 16 OF CHAR;

PROCEDURE (o: Obj) Get (): INTEGER;
BEGIN RETURN o.val
END Get;

PROCEDURE Twice (x: INTEGER): INTEGER;
BEGIN RETURN 2 * x
END Twice;

PROCEDURE Apply* (f: PROCEDURE (x: INTEGER): INTEGER; x: INTEGER): INTEGER;
BEGIN RETURN f(x)
END Apply;

PROCEDURE Nothing* ();
BEGIN
END Nothing;

PROCEDURE Zero (): INTEGER;
BEGIN RETURN 0
END Zero;

PROCEDURE Classify (i: INTEGER): INTEGER;
  VAR r: INTEGER;
BEGIN
  CASE i OF
  | N + 1: r := 1
  | -5 .. -1, Last: r := 2
  | 0 .. 3: r := 3;
  |
  ELSE r := 0
  END;
  RETURN r
END Classify;

PROCEDURE Outer (n: INTEGER): INTEGER;
  VAR total: INTEGER;

  PROCEDURE Middle (k: INTEGER);
    VAR local: INTEGER;

    PROCEDURE Inner;
    BEGIN INC(total, k + local); IF n > 0 THEN DEC(n) END
    END Inner;

  BEGIN local := k; Inner; IF k > 0 THEN Middle(k - 1) END
  END Middle;

BEGIN total := 0; Middle(n); RETURN total
END Outer;

BEGIN
  config.level := 1; config.slots[2].used := TRUE; config.slots[0].size := 0;
  table[0].f := Twice; table[0].name := "twice";
  table[1].f := table[0].f;
  ASSERT(table[1].f(3) = Apply(Twice, 3));
  NEW(objs[0]); objs[0].val := 5;
  ASSERT(objs[0].Get() = 5);
  NEW(vec, N); vec[0] := 1; vec^[1] := vec[0] + Zero(); vec[Last] := SHORT(LEN(vec^));
  Nothing(); Nothing;
  c := X; str := X; str := Q; str := Empty;
  IF str = "" THEN str[0] := c END;
  IF (c = "x") & (str # X) OR (str > Q) THEN c := 0X END;
  ASSERT(TRUE);
  ASSERT(Classify(7) = 1);
  IF Outer(3) > 100 THEN HALT(42) END;
  ;;
  WHILE FALSE DO END;
  REPEAT UNTIL TRUE
END Misc.
