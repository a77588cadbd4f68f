MODULE Fold;
(* Every constant below is folded by the compiler; a wrong fold turns its
   ASSERT into a constant FALSE, which is reported as error 99. *)
IMPORT SYSTEM;
CONST
  min = MIN(LONGINT); max = MAX(LONGINT);
BEGIN
  (* DIV and MOD round towards minus infinity *)
  ASSERT(7 DIV 2 = 3); ASSERT((-7) DIV 2 = -4); ASSERT(-7 DIV 2 = -3);
  ASSERT((-7) MOD 2 = 1); ASSERT((-8) MOD 2 = 0); ASSERT((-1) MOD 10 = 9);
  ASSERT((-10) MOD 10 = 0); ASSERT((-1) DIV 10 = -1);
  ASSERT(min DIV 2 = -4611686018427387904); ASSERT(min MOD 3 = 1);
  (* the 64-bit LONGINT of this target *)
  ASSERT(2147483647 + 1 = 2147483648); ASSERT(65536 * 65536 = 4294967296);
  ASSERT(max = 9223372036854775807); ASSERT(-max - 1 = min);
  ASSERT(ASH(1, 62) = 4611686018427387904); ASSERT(ASH(-8, -1) = -4);
  ASSERT(ABS(min + 1) = max);
  ASSERT(SIZE(LONGINT) = 8); ASSERT(SIZE(INTEGER) = 4); ASSERT(MAX(SET) = 63);
  (* sets hold the elements 0..63 *)
  ASSERT(63 IN {63}); ASSERT(~(31 IN {32..63})); ASSERT({0..63} - {0..31} = {32..63});
  ASSERT(-{} = {0..63}); ASSERT({1, 2} * {2, 3} = {2}); ASSERT({1, 2} / {2, 3} = {1, 3});
  (* reals, characters and strings *)
  ASSERT(1 / 4 = 0.25); ASSERT(ENTIER(-1.5) = -2); ASSERT(1.5 > 1);
  ASSERT(CAP("a") = "A"); ASSERT(CAP("1") = 11X); ASSERT(ORD(MAX(CHAR)) = 255);
  ASSERT("abc" < "abd"); ASSERT("ab" < "abc"); ASSERT("a" = "a"); ASSERT(CHR(65) = "A");
  ASSERT(ODD(-3)); ASSERT(~ODD(4)); ASSERT(TRUE OR FALSE); ASSERT(~(TRUE & FALSE));
  ASSERT(SHORT(LONG(300)) = 300); ASSERT(MIN(SHORTINT) = -128)
END Fold.
