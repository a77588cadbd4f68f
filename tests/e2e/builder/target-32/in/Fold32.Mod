MODULE Fold32;
(* Folding on a target whose LONGINT has 32 bits, INTEGER 16 and SET 32 (the
   pelk.par beside this file). The ASSERTs must hold; each later line raises
   the error named in its comment. *)
VAR l: LONGINT; i: INTEGER; set: SET;
BEGIN
  ASSERT(ASH(1, 30) = 1073741824); ASSERT(ASH(-1, 30) = -1073741824);
  ASSERT(MAX(SET) = 31); ASSERT(-{} = {0..31}); ASSERT(31 IN {31});
  ASSERT(MIN(LONGINT) MOD 3 = 1); ASSERT(MIN(LONGINT) DIV 2 = -1073741824);
  ASSERT(ENTIER(-2147483648.0) = MIN(LONGINT)); ASSERT(SIZE(LONGINT) = 4);
  ASSERT(MAX(INTEGER) = 32767); ASSERT(32767 + 1 = 32768);
  l := -MIN(LONGINT);           (* 203 *)
  l := ABS(MIN(LONGINT));       (* 203 *)
  l := MIN(LONGINT) * (-1);     (* 204 *)
  l := 2147483647 + 1;          (* 206 *)
  l := -2147483647 - 2;         (* 207 *)
  l := 65536 * 65536;           (* 204 *)
  l := ASH(1, 31);              (* 208 *)
  l := ASH(3, 30);              (* 208 *)
  set := {32};                  (* 202 *)
  i := 32768;                   (* 113: the constant is a LONGINT *)
  l := MIN(LONGINT) DIV (-1);   (* 203 *)
  l := ENTIER(2147483648.0)     (* 203 *)
END Fold32.
