MODULE LowLevel;
(* SYSTEM: import under an alias, BYTE and PTR, ADR, GET/PUT, VAL, LSH/ROT,
   MOVE, NEW, code procedures as text and as bytes, system flags *)
IMPORT S := SYSTEM;
TYPE
  Buf = ARRAY 16 OF S.BYTE;
  Raw = RECORD [1] a, b: LONGINT END;
  Blk = POINTER [1] TO Raw;
VAR a, b: LONGINT; p: S.PTR; buf: Buf; r: Raw; i: INTEGER; set: SET; blk: Blk;

PROCEDURE - Nop "/* nothing */";
PROCEDURE - Bytes 40H, 41H, 42H;
PROCEDURE - Max (x, y: LONGINT): LONGINT "((x) > (y) ? (x) : (y))";

BEGIN
  a := S.ADR(r); S.GET(a, b); S.PUT(a, b);
  b := S.VAL(LONGINT, set); set := S.VAL(SET, b);
  i := SHORT(S.LSH(LONG(1), 3)); b := S.ROT(b, 1);
  S.MOVE(S.ADR(buf[0]), S.ADR(r), 8);
  S.NEW(p, 32);
  NEW(blk);
  IF S.BIT(a, 0) THEN Nop END;
  b := Max(a, b)
END LowLevel.
