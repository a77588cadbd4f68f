MODULE LowLevel;
(* Bit fiddling and raw memory access through SYSTEM. *)
IMPORT S := SYSTEM;

CONST
  Word* = 8;
  Mask = 0FFX;

TYPE
  Header* = RECORD
    tag*: LONGINT;
    size*: INTEGER;
    flags*: SET
  END;
  Buffer* = POINTER TO ARRAY OF S.BYTE;
  Address* = LONGINT;

VAR
  scratch: ARRAY 64 OF CHAR;
  hdr: Header;
  buf-: Buffer;

PROCEDURE -Fence* '__asm__ volatile ("" ::: "memory")';
PROCEDURE -Abort (code: INTEGER) "exit(code)";
PROCEDURE -Bytes* 0CCH, 90H, 0C3H;

PROCEDURE Checksum* (adr: Address; n: LONGINT): LONGINT;
  VAR sum: LONGINT; ch: CHAR; i: LONGINT;
BEGIN
  sum := 0;
  FOR i := 0 TO n - 1 DO
    S.GET(adr + i, ch);
    sum := S.ROT(sum, 1) + ORD(ch)
  END;
  RETURN sum
END Checksum;

PROCEDURE Fill* (adr: Address; n: LONGINT; val: CHAR);
BEGIN
  WHILE n > 0 DO S.PUT(adr, val); INC(adr); DEC(n) END
END Fill;

PROCEDURE Copy* (VAR src, dst: ARRAY OF S.BYTE);
  VAR n: LONGINT;
BEGIN
  n := LEN(src);
  IF LEN(dst) < n THEN n := LEN(dst) END;
  S.MOVE(S.ADR(src), S.ADR(dst), n)
END Copy;

PROCEDURE Bits* (x: LONGINT): SET;
BEGIN RETURN S.VAL(SET, x)
END Bits;

PROCEDURE Ones* (x: LONGINT): INTEGER;
  VAR n, k: INTEGER; s: SET;
BEGIN
  s := S.VAL(SET, x); n := 0;
  FOR k := 0 TO MAX(SET) DO IF k IN s THEN INC(n) END END;
  RETURN n
END Ones;

PROCEDURE Swap16* (x: INTEGER): INTEGER;
BEGIN RETURN S.VAL(INTEGER, S.LSH(S.VAL(SET, LONG(x)) * {0..7}, 8)) + S.LSH(x, -8) MOD 256
END Swap16;

PROCEDURE TestBit* (adr: Address; n: INTEGER): BOOLEAN;
BEGIN RETURN S.BIT(adr, n)
END TestBit;

PROCEDURE Low* (ch: CHAR): CHAR;
BEGIN RETURN CHR(S.VAL(LONGINT, S.VAL(SET, LONG(ORD(ch))) * S.VAL(SET, LONG(ORD(Mask)))))
END Low;

PROCEDURE Alloc* (n: LONGINT);
  VAR p: S.PTR;
BEGIN
  NEW(buf, n);
  S.NEW(p, n);
  IF p = NIL THEN Abort(3) END
END Alloc;

PROCEDURE Test*;
  VAR a: Address; i: INTEGER; b: S.BYTE; l: LONGINT; ok: BOOLEAN;
BEGIN
  scratch := "abc";
  a := S.ADR(scratch);
  Fill(a, 3, "x");
  l := Checksum(a, LEN(scratch));
  hdr.tag := S.ADR(hdr); hdr.size := SIZE(Header); hdr.flags := Bits(5);
  S.GET(S.ADR(hdr.size), i);
  S.PUT(S.ADR(hdr.tag), l);
  b := 1X; b := 10;
  Copy(hdr, scratch);
  ok := TestBit(S.ADR(hdr.flags), 2);
  i := S.LSH(i, 2); l := S.ROT(l, -3);
  i := Swap16(1234H);
  Fence; Bytes;
  Alloc(10);
  ASSERT(SIZE(Header) = 24);
  ASSERT(S.LSH(1, 4) = 16);
  ASSERT(S.ROT(S.VAL(SET, 1), 1) = {1})
END Test;

END LowLevel.
